// Switches the engine's development-build flag for a test's scope, so one test binary checks both kinds of build.
#pragma once
#include "engine/core/Log.h"

class DevelopmentBuildScope {
public:
    explicit DevelopmentBuildScope(bool i_Development) : m_Was(engine::Log::IsDevelopmentBuild()) {
        engine::Log::SetDevelopmentBuild(i_Development);
    }
    ~DevelopmentBuildScope() { engine::Log::SetDevelopmentBuild(m_Was); }
    DevelopmentBuildScope(const DevelopmentBuildScope&) = delete;
    DevelopmentBuildScope& operator=(const DevelopmentBuildScope&) = delete;

private:
    bool m_Was;
};
