// The text contract on GDI, with the fonts Wine (or Windows) has.

#include "platform/win32/gdi_text.h"
#include "text_contract.h"

namespace huevista::contract {
namespace {

INSTANTIATE_TEST_SUITE_P(Engine, TextContract,
                         ::testing::Values(TextEngineFactory{"GDI", CreateGdiTextEngine}),
                         TextEngineName);

}  // namespace
}  // namespace huevista::contract
