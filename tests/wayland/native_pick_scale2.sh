#!/usr/bin/env bash
# native_pick on an output of scale 2: the panel drawn at 192 dpi, placed in logical units,
# and the sample read from the physical pixels of the compositor's copy.
NATIVE_SCALE=2 exec bash "$(dirname "$0")/native_pick.sh"
