// The notice about web content without a sandbox follows what WebKit does:
// a stray /.flatpak-info (even an empty one) makes it start none, so the trial
// says so and names the file. The marker's place is the trial's seam, so
// nothing is written to /.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frelt/gtk/web_context.hpp"

namespace {

namespace fs = std::filesystem;

TEST(SandboxTrial, AFlatpakMarkerMeansNoSandboxAndIsNamed) {
    const auto marker =
        fs::temp_directory_path() / ("frelt-flatpak-info-" + std::to_string(getpid()));
    std::ofstream(marker).close();  // empty, as the stray one was
    auto with_marker = frelt::gtk::SandboxTrial::start(marker.string());
    EXPECT_EQ(with_marker.why_not(),
              "`" + marker.string() +
                  "` is there, so the web view takes the program for a Flatpak application and "
                  "starts no sandbox of its own");
    fs::remove(marker);
    auto without = frelt::gtk::SandboxTrial::start(marker.string());
    EXPECT_EQ(without.why_not().find(marker.string()), std::string::npos) << without.why_not();
}

}  // namespace
