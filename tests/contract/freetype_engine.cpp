// The text contract on FreeType, with the fonts tests/fonts/fonts.conf names.

#include "platform/text/freetype_text.h"
#include "text_contract.h"

namespace huevista::contract {
namespace {

INSTANTIATE_TEST_SUITE_P(Engine, TextContract,
                         ::testing::Values(TextEngineFactory{"FreeType", CreateFreeTypeTextEngine}),
                         TextEngineName);

}  // namespace
}  // namespace huevista::contract
