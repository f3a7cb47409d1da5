// The contract on the headless desktop: the clipboard and another program's hot key are
// the desktop's own records and switches.

#include "platform/null/null_platform.h"
#include "platform_contract.h"

namespace huevista::contract {
namespace {

class HeadlessBackend final : public Backend {
  public:
    std::unique_ptr<Platform> create(std::string&) override {
        auto platform = std::make_unique<NullPlatform>(Size{1280, 800});
        platform->screen().fill(0x2E5A88);  // a desktop no test window has the colour of
        desktop_ = platform.get();
        return platform;
    }
    std::optional<std::string> clipboardText(Platform&, const Pump&) override {
        return desktop_->clipboard();
    }
    bool holdHotKeyElsewhere(Platform&, HotKey) override {
        desktop_->hotKeyHeldElsewhere = true;
        return true;
    }
    void releaseHotKeyElsewhere(Platform&, HotKey) override {
        desktop_->hotKeyHeldElsewhere = false;
    }

  private:
    NullPlatform* desktop_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Backend, PlatformContract,
                         ::testing::Values(BackendFactory{
                             "Headless", [] { return std::make_unique<HeadlessBackend>(); }}),
                         BackendName);

}  // namespace
}  // namespace huevista::contract
