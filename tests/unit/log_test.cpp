// What the shell's logger writes, and when it is switched on.
#include "frelt/core/log.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using frelt::BuildType;
using frelt::LogLevel;

TEST(Log, SwitchAndBuildTypeDecideTheThreshold) {
    struct Case {
        std::optional<std::string_view> setting;
        BuildType build;
        std::optional<LogLevel> threshold;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, BuildType::release, std::nullopt},
             {std::nullopt, BuildType::debug, LogLevel::debug},
             {"", BuildType::release, std::nullopt},
             {"", BuildType::debug, LogLevel::debug},
             {"debug", BuildType::release, LogLevel::debug},
             {"error", BuildType::release, LogLevel::error},
             {"error", BuildType::debug, LogLevel::error},
             {"off", BuildType::debug, std::nullopt},
             {"1", BuildType::release, LogLevel::debug},
         }) {
        EXPECT_EQ(frelt::log_threshold(c.setting, c.build), c.threshold)
            << c.setting.value_or("(unset)");
    }
}

// Diagnostics from the threshold up; notices and fatal errors whatever it is.
TEST(Log, StandardErrorSinkWritesFromItsThresholdUp) {
    const std::string always = "frelt: reloaded\nfatal: ended\n";
    struct Case {
        std::optional<LogLevel> threshold;
        bool enabled;
        std::string written;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, false, always},
             {LogLevel::error, true, "frelt: error: gone\n" + always},
             {LogLevel::debug, true, "frelt: debug: looked\nfrelt: error: gone\n" + always},
         }) {
        auto log = frelt::Logger::standard_error(c.threshold);
        EXPECT_EQ(log.enabled(), c.enabled);
        ::testing::internal::CaptureStderr();
        log.debug("looked");
        log.error("gone");
        log.notice("reloaded");
        log.fatal("ended");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written);
    }
}

TEST(Log, WithoutASinkNothingIsWritten) {
    frelt::Logger log;
    EXPECT_FALSE(log.enabled());
    ::testing::internal::CaptureStderr();
    log.error("gone");
    log.notice("reloaded");
    log.fatal("ended");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
