// orvek-fake-upstream --kind operator|mirror --answers DIR [--port P] [--newest N] [--delay MS]
// Serves the recorded answers in DIR (operator/, mirror/) as that results service would,
// on 127.0.0.1, and prints the address; ends on SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FakeUpstream.h"

int main(int argc, char** argv) {
    std::string kind, answers;
    int port = 0, newest = 0, delay = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--kind") kind = v;
        else if (a == "--answers") answers = v;
        else if (a == "--port") port = std::atoi(v.c_str());
        else if (a == "--newest") newest = std::atoi(v.c_str());
        else if (a == "--delay") delay = std::atoi(v.c_str());
        else return std::fprintf(stderr, "orvek-fake-upstream: unknown option %s\n", a.c_str()), 2;
    }
    if ((kind != "operator" && kind != "mirror") || answers.empty()) {
        std::fprintf(stderr, "usage: orvek-fake-upstream --kind operator|mirror --answers DIR [--port P] [--newest N] "
                             "[--delay MS]\n");
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    serving::FakeUpstream fake(kind == "operator" ? serving::FakeUpstream::Kind::Operator
                                                  : serving::FakeUpstream::Kind::Mirror,
                               answers, newest);
    fake.SetDelay(delay);
    if (!fake.Start(port)) return std::fprintf(stderr, "orvek-fake-upstream: cannot listen\n"), 1;
    std::printf("orvek-fake-upstream: %s on %s\n", kind.c_str(), fake.BaseAddress().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
