// Opening addresses: only plain web addresses reach the opener, as its one argument, and no shell is involved.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/ScratchFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/UrlOpener.h"

using namespace engine;

namespace {

// Replaces the launcher with one that records each argument list and starts no program, so the
// tests see exactly what would have been run.
class UrlOpenerTest : public testing::Test {
protected:
    void SetUp() override {
        opener.SetLauncher([this](const std::vector<std::string>& i_Arguments) {
            launched.push_back(i_Arguments);
            return launcherSucceeds;
        });
    }
    Scene scene;
    // Refers to a module inside the scene, so scene must stay declared above it: members are
    // initialised in that order.
    UrlOpener& opener = scene.Module<UrlOpener>();
    std::vector<std::vector<std::string>> launched;
    // The launcher reads this at each call, so a test can make launching fail at any point after
    // SetUp.
    bool launcherSucceeds = true;
};

} // namespace

TEST_F(UrlOpenerTest, RefusesAnythingButAPlainWebAddress) {
    // The address with an embedded zero gives its length, 22, because the literal would otherwise
    // end at the zero and pass as a plain address. The last entry is 9020 characters long and is
    // refused for its length alone.
    const std::string refused[] = {
        "",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http:/example.com",
        "https://",
        "https:///path",
        "https://example.com/a b",
        "https://example.com/\nsecond line",
        "https://example.com/\t",
        std::string("https://example.com/\0x", 22),
        "https://example.com/\x7f",
        " https://example.com",
        "https://example.com/\"quoted\"",
        "https://example.com/`id`",
        "https://example.com/caf\xc3\xa9",
        "https://example.com/" + std::string(9000, 'a'),
    };
    for (const std::string& url : refused) {
        // The warning count is shared by the whole process, so only its growth is compared. One
        // more after both calls means that Open warns once and RefusalReason adds nothing.
        const int warnings = Log::WarningCount();
        EXPECT_FALSE(opener.Open(url)) << url;
        EXPECT_FALSE(UrlOpener::RefusalReason(url).empty()) << url;
        EXPECT_EQ(Log::WarningCount(), warnings + 1) << url;
    }
    EXPECT_TRUE(launched.empty()) << "a refused address never reaches the launcher";
}

TEST_F(UrlOpenerTest, PassesAWebAddressAsTheOpenersOneArgument) {
    // Schemes in mixed case are accepted, and so are characters a shell would act on, such as ; &
    // $ and quotes, since the address is passed on as one argument.
    const std::string accepted[] = {
        "https://example.com/privacy",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/Terms",
        "hTTp://example.com:8080/a/b?x=1&y=2;z#part",
        "https://example.com/q?name='it'&$cost=(1+2)*3,[ok]@~!%20",
    };
    for (const std::string& url : accepted) {
        launched.clear();
        EXPECT_TRUE(opener.Open(url)) << url;
        ASSERT_EQ(launched.size(), 1u) << url;
        // The list is the program and then the address, unchanged down to its upper and lower
        // case.
        EXPECT_EQ(launched[0], (std::vector<std::string>{UrlOpener::kOpener, url}));
    }
    launcherSucceeds = false;
    EXPECT_FALSE(opener.Open("https://example.com")) << "an opener that cannot start is reported";
}

TEST_F(UrlOpenerTest, DefaultLauncherStartsProgramsWithoutAShell) {
    EXPECT_TRUE(opener.Spawn({"true"}));
    const test::ScratchFolder folder;
    const std::string marker = folder.File("shell-ran");
    const int warnings = Log::WarningCount();
    // A shell would run "true", succeed and then create the marker file. Failure here, together
    // with the missing marker checked at the end, shows that the text was not split.
    EXPECT_FALSE(opener.Spawn({"true; touch " + marker})) << "the whole text is a program name, not a command line";
    EXPECT_FALSE(opener.Spawn({"/no/such/program"}));
    EXPECT_EQ(Log::WarningCount(), warnings + 2);
    struct stat info;
    EXPECT_NE(stat(marker.c_str(), &info), 0);
}
