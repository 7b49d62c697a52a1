// Our update server when every device asks at once: as many kept-alive clients as the
// Saturday hour brings, each answered while the others stay connected, none refused.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ServingFixture.h"
#include "ServingHarness.h"
#include "UpdateServer.h"

namespace {

TEST(UpdateServerLoad, AnswersTwoHundredClientsThatAllKeepTheirConnection) {
    ScratchDir scratch;
    serving::ServerProcess server;
    std::string error;
    ASSERT_TRUE(server.StartUpdateServer(UpdateServerProgram(), std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv", 0,
                                         scratch.path(), &error))
        << error;
    const UpdatePages pages = PagesUpTo(0);
    const PageAnswer last = Expected(pages, "/Orvek/Update/last.htm");
    // Well below the 5 s after which the server drops an idle connection, which would let
    // a waiting one through.
    EXPECT_EQ(serving::AnswersWhileAllConnected(server.Port(), 200, {"/Orvek/Update/last.htm", &last.body},
                                                std::chrono::seconds(4)),
              200);

    // Then 200 clients each fetching a hundred pages over one connection: every answer
    // complete and correct, no connection refused, memory bounded.
    std::vector<std::string> bodies;
    std::vector<serving::LoadRequest> requests;
    bodies.reserve(100);
    for (int r = 1139; r <= 1188; ++r)
        for (const char* suffix : {".htm", "s.htm"}) {
            const std::string target = "/Orvek/Update/" + std::to_string(r) + "/" + std::to_string(r) + suffix;
            bodies.push_back(Expected(pages, target).body);
            requests.push_back({target, &bodies.back()});
        }
    const serving::LoadResult r = serving::RunLoad(server.Port(), 200, requests, std::chrono::seconds(60));
    EXPECT_TRUE(r.Clean()) << r.firstProblem;
    EXPECT_EQ(r.answers, 200 * 100);
    EXPECT_EQ(r.refused, 0);
#ifndef __SANITIZE_ADDRESS__  // the address sanitizer's shadow memory and quarantine count too
    EXPECT_LT(server.PeakRssKiB(), 256 * 1024);
#endif
}

// A second server started on the port of a running one is refused, so it can neither
// take a share of the requests nor pass for the first.
TEST(UpdateServerLoad, ASecondServerOnTheSamePortIsRefused) {
    ScratchDir scratch;
    serving::ServerProcess server;
    std::string error;
    const std::string csv = std::string(ORVEK_SOURCE_DIR) + "/data/draws.csv";
    ASSERT_TRUE(server.StartUpdateServer(UpdateServerProgram(), csv, 0, scratch.path(), &error)) << error;
    const std::string command = "timeout 10 " + UpdateServerProgram() + " --data " + csv + " --port " +
                                std::to_string(server.Port()) + " --bind 127.0.0.1 > " + scratch.path() +
                                "/second.log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream log(scratch.path() + "/second.log");
    const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find(std::to_string(server.Port())), std::string::npos) << said;
}

// Stopped at once after it was started, before its thread got to listen: it still stops.
TEST(UpdateServerLoad, AServerStoppedRightAfterItsStartStops) {
    const UpdatePages pages = PagesUpTo(400);
    for (int i = 0; i < 20; ++i) {
        UpdateServer server(pages);
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
        server.Stop();
    }
}

}  // namespace
