# What the session scripts (x11-session.sh aside) share: waiting until a part answers,
# giving up with its log, and asking the session bus. Sourced, not run. The script sets:
#   session_name   its name, for messages ("gnome-session", say)
#   logs           the folder its parts write their logs to
#   bus_caller     an array: what runs a command as the bus's user, or () for this one
#   pids           an array: the session's parts, in the order they were started

# wait_for SECONDS WHAT CHECK...: polls CHECK every 50 ms until it succeeds, for up to
# SECONDS; no fixed sleeps.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
  until "$@" >/dev/null 2>&1; do
    if ((${EPOCHREALTIME/./} >= deadline)); then
      echo "$session_name: $what did not become ready within $seconds s" >&2
      return 1
    fi
    sleep 0.05
  done
}

# give_up LOG...: shows the end of each part's log, and ends the session.
give_up() {
  local log
  for log in "$@"; do
    echo "--- $log:" >&2
    tail -n 60 "$logs/$log" >&2 2>/dev/null || true
  done
  exit 1
}

# bus_call DESTINATION PATH MEMBER [ARGS...]: a method call on the session bus, its reply
# printed.
bus_call() {
  local destination=$1 path=$2 member=$3
  shift 3
  "${bus_caller[@]}" dbus-send --session --print-reply --reply-timeout=5000 \
    --dest="$destination" "$path" "$member" "$@"
}

name_has_owner() {
  bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    "string:$1" | grep -q 'boolean true'
}

# bus_config session|system SOCKET: a bus of ours listening on SOCKET, with no service
# folders (nothing starts on demand: what the session offers is what it runs) and no
# limits for the session's own programs.
bus_config() {
  cat <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
}

# stop_parts: ends the session's parts, the last started first, and waits for each.
stop_parts() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for i in "${pids[@]}"; do wait "$i" 2>/dev/null || true; done
}
