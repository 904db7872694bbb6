// 50 installs send 1,000 scores through a network that loses requests, loses
// answers after the server has acted on them, and goes away altogether now and
// then. Clients retry each submission until it is acknowledged; every score
// must land, and each submission must be taken as new at most once.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

#include "server_fixture.h"

namespace wp::test {
namespace {

// A loopback relay in front of the server that drops what it carries at random.
class FlakyRelay {
  public:
    explicit FlakyRelay(int upstreamPort) : upstream_(upstreamPort) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(0);
        socklen_t len = sizeof a;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 128);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~FlakyRelay() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        for (auto& t : pipes_) t.join();
    }
    int Port() const { return port_; }
    std::atomic<bool> down{false};  // every connection cut at once
    std::atomic<long long> requestsLost{0}, answersLost{0}, refused{0};

  private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
    void Accept() {
        while (!stop_) {
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard<std::mutex> hold(lock_);
            pipes_.emplace_back([this, client] { Pipe(client); });
        }
    }
    void Pipe(int client) {
        int up = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = Loopback(upstream_);
        // Seeded by the connection, not its descriptor: a closed descriptor's
        // number comes straight back, and with it the same losses, so a client
        // retrying alone would meet the same drop on every attempt.
        std::mt19937 rng(static_cast<unsigned>(++connections_ * 7919 + upstream_));
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
        if (down || ::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ++refused;
            ::close(up);
            ::close(client);
            return;
        }
        pollfd fds[2] = {{client, POLLIN, 0}, {up, POLLIN, 0}};
        char buf[16384];
        while (!stop_ && !down && ::poll(fds, 2, 50) >= 0) {
            if (fds[0].revents) {
                ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0) break;
                if (chance(0.05)) {
                    ++requestsLost;
                    break;
                }
                if (::write(up, buf, static_cast<std::size_t>(n)) != n) break;
            }
            if (fds[1].revents) {
                ssize_t n = ::read(up, buf, sizeof buf);
                if (n <= 0) break;
                if (chance(0.15)) {  // the server has acted, the client never hears
                    ++answersLost;
                    break;
                }
                if (::write(client, buf, static_cast<std::size_t>(n)) != n) break;
            }
        }
        ::close(up);
        ::close(client);
    }

    int upstream_, listener_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> connections_{0};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::thread> pipes_;
};

class FlakyNetwork : public ServerTest {
  protected:
    static void SetUpTestSuite() { StartAll({"--score-limit", "1000000"}); }
    static void TearDownTestSuite() { StopAll(); }
};

TEST_F(FlakyNetwork, EveryScoreLandsAndEachSubmissionIsNewAtMostOnce) {
    constexpr int kInstalls = 50, kEach = 20;
    const std::string board = "wp_leaderboard_time";
    std::vector<std::pair<std::string, std::string>> installs;
    for (int i = 0; i < kInstalls; ++i) installs.push_back(client->Register());

    FlakyRelay relay(server->Port());
    std::atomic<bool> done{false};
    std::thread weather([&] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            relay.down = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            relay.down = false;
        }
    });
    std::vector<long long> best(kInstalls, -1), freshAnswers(kInstalls * kEach, 0);
    std::atomic<long long> attempts{0}, unacknowledged{0};
    std::vector<std::thread> players;
    for (int p = 0; p < kInstalls; ++p)
        players.emplace_back([&, p] {
            std::mt19937 rng(p);
            for (int s = 0; s < kEach; ++s) {
                long long value = rng() % 100000;
                std::string submission = "install" + std::to_string(p) + "-" + std::to_string(s);
                bool acknowledged = false;
                for (int attempt = 0; attempt < 500 && !acknowledged; ++attempt) {
                    ++attempts;
                    ApiClient net(relay.Port());  // a dropped connection is dialled again
                    Answer a = net.Score(installs[p].second, board, value, submission);
                    if (a.status == 200) {
                        acknowledged = true;
                        if (!a.body["duplicate"].get<bool>()) ++freshAnswers[p * kEach + s];
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                if (!acknowledged) ++unacknowledged;
                best[p] = std::max(best[p], value);
            }
        });
    for (auto& t : players) t.join();
    done = true;
    weather.join();

    std::cout << "flaky network: " << kInstalls * kEach << " submissions in " << attempts << " attempts; "
              << relay.requestsLost << " requests and " << relay.answersLost << " answers lost, "
              << relay.refused << " connections refused while down" << std::endl;
    EXPECT_EQ(unacknowledged, 0);
    EXPECT_GT(relay.answersLost, 0);  // the run did meet the case that matters
    for (int p = 0; p < kInstalls; ++p) {
        EXPECT_EQ(Redis({"ZSCORE", "wp:lb:" + board, installs[p].first}).str, std::to_string(best[p])) << p;
        for (int s = 0; s < kEach; ++s) {
            EXPECT_LE(freshAnswers[p * kEach + s], 1) << p << "/" << s;
            EXPECT_EQ(Redis({"EXISTS", "wp:sub:" + installs[p].first + ":install" + std::to_string(p) + "-" +
                                           std::to_string(s)})
                          .integer,
                      1);
        }
    }
}

}  // namespace
}  // namespace wp::test
