#pragma once

// What both text engines promise alike (platform/text.h), as one suite run on each:
// FreeType with fontconfig, and GDI. Each test program links the suite and one engine's
// factory.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/text.h"

namespace huevista::contract {

struct TextEngineFactory {
    const char* name;
    std::function<std::unique_ptr<TextEngine>()> make;
};

inline std::string TextEngineName(const ::testing::TestParamInfo<TextEngineFactory>& info) {
    return info.param.name;
}

class TextContract : public ::testing::TestWithParam<TextEngineFactory> {
  protected:
    void SetUp() override { engine = GetParam().make(); }

    std::unique_ptr<TextEngine> engine;
};

}  // namespace huevista::contract
