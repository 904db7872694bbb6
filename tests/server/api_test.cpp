/*
 * Drives a running server over HTTP and then looks into its Redis directly, so a test checks both
 * the answer a client gets and what was really stored. The suite starts one server and one Redis
 * for its tests, which register players of their own before they write anything. Refused requests
 * are followed by a read that would show any trace they left behind. The daily board rule is asked
 * of the class itself with a fixed clock. The limit and the loss of Redis have a second suite,
 * since that one ends with its Redis killed.
 */
#include "server/Api.h"

#include <chrono>
#include <thread>

#include "server_fixture.h"

namespace wp::test {
namespace {

using nlohmann::json;
constexpr const char* kBoard = "wp_leaderboard_score";

class Api : public ServerTest {
  protected:
    // The limit is far above what one player sends in these tests, so none of them meets a 429 by
    // accident. ApiLimits lowers it to 3 to meet it on purpose.
    static void SetUpTestSuite() { StartAll({"--score-limit", "1000"}); }
    static void TearDownTestSuite() { StopAll(); }
    long long BoardSize(const std::string& board) { return Redis({"ZCARD", "wp:lb:" + board}).integer; }
};

// Searches Redis for the plain token, in key names as well as in string values. The token has to
// be found nowhere, because a copy of the database would otherwise let its holder act as the
// player.
TEST_F(Api, RegistrationKeepsOnlyTheTokensHash) {
    auto [id, token] = client->Register();
    ASSERT_EQ(id.size(), 32u);
    ASSERT_EQ(token.size(), 64u);
    server::Reply keys = Redis({"KEYS", "*"});
    for (const auto& k : keys.elements) {
        EXPECT_EQ(k.str.find(token), std::string::npos);
        server::Reply v = Redis({"GET", k.str});
        // GET on a key that holds another type, such as a sorted set, answers with an error reply,
        // so only string values are compared.
        if (v.type == server::Reply::Type::String) {
            EXPECT_EQ(v.str.find(token), std::string::npos) << k.str;
        }
    }
    // The token is used once before the output is searched, so that a request carrying it has
    // passed through the server and could have been logged.
    EXPECT_EQ(client->Send("PUT", "/v1/players/me", R"({"name":"Mia"})", token).status, 200);
    EXPECT_EQ(server->Output().find(token), std::string::npos);
}

TEST_F(Api, WrongOrMissingTokensAreRefused) {
    auto [id, token] = client->Register();
    // Keeps the first 16 characters of a real token and replaces the other 48. The filler is 'b'
    // when position 20 holds 'a' and 'a' otherwise, so the result differs from the real token at
    // that position whatever was drawn.
    std::string sameSelector = token.substr(0, 16) + std::string(48, token[20] == 'a' ? 'b' : 'a');
    // Four ways to be wrong: no token, a right beginning with a wrong rest, the right length in
    // letters that are not hex digits, and one character short. All have to end in the same 401.
    for (const std::string& t : {std::string(), sameSelector, std::string(64, 'g'), token.substr(0, 63)}) {
        Answer a = client->Send("PUT", "/v1/players/me", R"({"name":"Thief"})", t);
        EXPECT_EQ(a.status, 401) << t;
        EXPECT_TRUE(a.body["error"].is_string());
    }
    // Reading the name back shows that no refused PUT took effect. A player who has not set a name
    // is listed with an empty one.
    Answer names = client->Send("GET", "/v1/players?ids=" + id);
    EXPECT_EQ(names.body["players"][0]["name"], "");
}

TEST_F(Api, NamesAreTrimmedAndCheckedAndReadInTheOrderAsked) {
    auto [a, ta] = client->Register();
    auto [b, tb] = client->Register();
    // Spaces at both ends go and the one inside stays. The answer carries the trimmed name, so a
    // client can show what was stored rather than what was typed.
    Answer set = client->Send("PUT", "/v1/players/me", R"({"name":"  Tom Cat  "})", ta);
    EXPECT_EQ(set.status, 200);
    EXPECT_EQ(set.body["name"], "Tom Cat");
    // Twenty characters of two bytes each fit; the byte count does not matter.
    EXPECT_EQ(client->Send("PUT", "/v1/players/me", json{{"name", std::string(20, 'x')}}.dump(), tb).status,
              200);
    std::string accented;
    // These two bytes are one character in UTF-8, so the name is 20 characters and 40 bytes. It
    // replaces the x's as the name of b, which the read further down expects.
    for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(client->Send("PUT", "/v1/players/me", json{{"name", accented}}.dump(), tb).status, 200);

    // All of these are sent as player a, whose name must still be Tom Cat afterwards. The escapes
    // stand in raw strings, so the server's JSON parser is what turns them into a tab and a
    // control character. The lone \xC3 begins a two-byte character that never ends, which is not
    // valid UTF-8.
    for (const std::string& body :
         {std::string(R"({"name":""})"), std::string(R"({"name":"   "})"),
          json{{"name", std::string(21, 'x')}}.dump(), std::string(R"({"name":"a\tb"})"),
          std::string(R"({"name":"a\u0085b"})"), std::string("{\"name\":\"\xC3\"}"),
          std::string(R"({"name":7})"), std::string(R"({"nom":"x"})"), std::string("{"), std::string("[]")}) {
        Answer bad = client->Send("PUT", "/v1/players/me", body, ta);
        EXPECT_EQ(bad.status, 400) << body;
    }
    // A well-formed id that belongs to nobody is left out of the answer and does not fail the
    // request. Asking for b before a shows that the order comes from the query and not from the
    // order of registration.
    std::string unknown(32, '0');
    Answer names = client->Send("GET", "/v1/players?ids=" + b + "," + unknown + "," + a);
    ASSERT_EQ(names.status, 200);
    EXPECT_EQ(names.body["players"],
              (json::array({{{"id", b}, {"name", accented}}, {{"id", a}, {"name", "Tom Cat"}}})));
    std::string many = a;
    // One id plus a hundred more makes 101, which is too many even though they are all the same.
    for (int i = 0; i < 100; ++i) many += "," + a;
    for (const std::string& q :
         {std::string("/v1/players?ids=xyz"), std::string("/v1/players"), "/v1/players?ids=" + many})
        EXPECT_EQ(client->Send("GET", q).status, 400) << q;
}

TEST_F(Api, BestScoreIsKeptAndARetriedSubmissionCountsOnce) {
    auto [id, token] = client->Register();
    struct Step {
        long long value;
        const char* submission;
        long long best;
        bool duplicate;
    };
    // The steps build on each other. 300 under s2 leaves the best at 500, and 900 under s2 again
    // is a duplicate, so its higher value is ignored. 700 under s3 raises the best, and sending it
    // again changes nothing. The last step shows that 0 is a valid score.
    const Step steps[] = {{500, "s1", 500, false}, {300, "s2", 500, false}, {900, "s2", 500, true},
                          {700, "s3", 700, false}, {700, "s3", 700, true},  {0, "s4", 700, false}};
    for (const Step& s : steps) {
        Answer a = client->Score(token, "wp_leaderboard_time", s.value, s.submission);
        ASSERT_EQ(a.status, 200) << s.submission;
        EXPECT_EQ(a.body["best"], s.best) << s.submission;
        EXPECT_EQ(a.body["duplicate"], s.duplicate) << s.submission;
    }
    // Redis returns a sorted set score as text, hence the comparison with a string.
    EXPECT_EQ(Redis({"ZSCORE", "wp:lb:wp_leaderboard_time", id}).str, "700");
}

TEST_F(Api, BadScoresAreRefusedAndChangeNothing) {
    auto [id, token] = client->Register();
    // A low score goes in first. Most bad bodies carry 99, so one that was stored by mistake would
    // lift the board above 10.
    ASSERT_EQ(client->Score(token, kBoard, 10, "first").status, 200);
    struct Case {
        std::string body;
        int status;
    };
    // Malformed bodies get 400, while a well-formed request for a board that does not exist gets
    // 404, including a daily board from long ago. 2147483648 is one more than the largest accepted
    // value, and the submission of 65 characters is refused for its length. The body of twenty
    // open brackets checks that nested input which never closes ends in an ordinary error.
    const Case cases[] = {
        {R"({"leaderboard":"wp_leaderboard_score","value":-1,"submission":"a"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":2147483648,"submission":"a"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":1.5,"submission":"a"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":"99","submission":"a"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":99})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":99,"submission":"a b"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":99,"submission":")" + std::string(65, 'a') + "\"}",
         400},
        {R"({"leaderboard":"nope","value":99,"submission":"a"})", 404},
        {R"({"leaderboard":"daily-20000101","value":99,"submission":"a"})", 404},
        {R"({"leaderboard":["wp_leaderboard_score"],"value":99,"submission":"a"})", 400},
        {R"({"leaderboard":"wp_leaderboard_score","value":99,"submission":"a")", 400},
        {std::string(20, '['), 400},
        {"", 400},
    };
    for (const Case& c : cases) {
        Answer a = client->Send("POST", "/v1/scores", c.body, token);
        EXPECT_EQ(a.status, c.status) << c.body;
        EXPECT_TRUE(a.body["error"].is_string()) << c.body;
    }
    EXPECT_EQ(Redis({"ZSCORE", "wp:lb:" + std::string(kBoard), id}).str, "10");
    // A refused request must not use up its submission name. If the key existed, a corrected retry
    // under "a" would be taken for a duplicate and its score dropped.
    EXPECT_EQ(Redis({"EXISTS", "wp:sub:" + id + ":a"}).integer, 0);
    // The largest value is taken exactly.
    Answer top = client->Score(token, kBoard, 2147483647, "max");
    EXPECT_EQ(top.body["best"], 2147483647);
}

TEST_F(Api, TopAndAroundMeRankBestFirstWithNames) {
    // No other test here submits to a daily board, so the ranks below belong to these thirty
    // players alone.
    const std::string board = server::Api::DailyBoard(std::chrono::system_clock::now());
    std::vector<std::string> tokens, ids;
    for (int i = 0; i < 30; ++i) {
        auto [id, token] = client->Register();
        client->Send("PUT", "/v1/players/me", json{{"name", "cat " + std::to_string(i)}}.dump(), token);
        // Player i scores 1000 + 10 * i and so ends at rank 30 - i: player 29 is first with 1290,
        // player 10 is at rank 20 with 1100, and player 0 is last. They all use the submission
        // "x", which works because submissions are remembered per player.
        ASSERT_EQ(client->Score(token, board, 1000 + 10 * i, "x").status, 200);
        ids.push_back(id);
        tokens.push_back(token);
    }
    Answer top = client->Send("GET", "/v1/leaderboards/" + board + "?top=3");
    ASSERT_EQ(top.status, 200);
    EXPECT_EQ(top.body["entries"],
              (json::array({{{"rank", 1}, {"id", ids[29]}, {"name", "cat 29"}, {"score", 1290}},
                            {{"rank", 2}, {"id", ids[28]}, {"name", "cat 28"}, {"score", 1280}},
                            {{"rank", 3}, {"id", ids[27]}, {"name", "cat 27"}, {"score", 1270}}})));
    // Without a top parameter the answer stops at 25 of the 30 players.
    EXPECT_EQ(client->Send("GET", "/v1/leaderboards/" + board).body["entries"].size(), 25u);

    // A count of 5 around rank 20 gives ranks 18 to 22, with the asking player in the middle at
    // index 2.
    Answer mid = client->Send("GET", "/v1/leaderboards/" + board + "/around/me?count=5", "", tokens[10]);
    ASSERT_EQ(mid.status, 200);
    EXPECT_EQ(mid.body["rank"], 20);
    EXPECT_EQ(mid.body["score"], 1100);
    ASSERT_EQ(mid.body["entries"].size(), 5u);
    EXPECT_EQ(mid.body["entries"][0]["rank"], 18);
    EXPECT_EQ(mid.body["entries"][2]["id"], ids[10]);
    // At the bottom the window stays full and ends with the last player.
    Answer last = client->Send("GET", "/v1/leaderboards/" + board + "/around/me?count=4", "", tokens[0]);
    // Rank 30 has nobody below it, so a window of 4 moves up and covers ranks 27 to 30.
    EXPECT_EQ(last.body["entries"].front()["rank"], 27);
    EXPECT_EQ(last.body["entries"].back()["id"], ids[0]);

    // Having no score on a board is not an error. The answer is still 200, with null for rank and
    // score, so a client can tell it from a board that does not exist.
    auto [stranger, strangerToken] = client->Register();
    Answer none = client->Send("GET", "/v1/leaderboards/" + board + "/around/me", "", strangerToken);
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body["rank"].is_null());
    EXPECT_TRUE(none.body["score"].is_null());

    // The daily board goes at the start of its seventh day after.
    long long ttl = Redis({"TTL", "wp:lb:" + board}).integer;
    // The time left is seven days less the part of today already gone. At noon UTC that is 604800
    // - 43200 = 561600 seconds, between the two bounds.
    EXPECT_GT(ttl, 6 * 86400);
    EXPECT_LE(ttl, 7 * 86400);

    // The accepted range for top ends before 0 and 101, and "2x" must not be read as 2.
    for (const std::string& q :
         {"/v1/leaderboards/" + board + "?top=0", "/v1/leaderboards/" + board + "?top=101",
          "/v1/leaderboards/" + board + "?top=2x"})
        EXPECT_EQ(client->Send("GET", q).status, 400) << q;
    // Reading around "me" needs a token to know who is asking, whereas the top of a board is open
    // to anyone.
    EXPECT_EQ(client->Send("GET", "/v1/leaderboards/" + board + "/around/me").status, 401);
    for (const std::string& q :
         {std::string("/v1/leaderboards/nope"), std::string("/v1/leaderboards/daily-19990101"),
          "/v1/leaderboards/" + board + "/x"})
        EXPECT_EQ(client->Send("GET", q).status, 404) << q;
}

TEST_F(Api, DailyBoardsAreTodayAndTheSixDaysBefore) {
    using namespace std::chrono;
    // The class is asked directly with a chosen time, so the edges of the window do not depend on
    // the day the test runs.
    server::ServerSettings settings;
    server::Api api(settings);
    auto now = system_clock::from_time_t(1798000000);  // 2026-12-23 UTC
    EXPECT_EQ(server::Api::DailyBoard(now), "daily-20261223");
    EXPECT_TRUE(api.KnownBoard("daily-20261223", now));
    // Counting back from the 23rd, the 17th is six days before and still open, while the 16th is
    // the seventh and closed. Tomorrow's board is not open yet.
    EXPECT_TRUE(api.KnownBoard("daily-20261217", now));
    EXPECT_FALSE(api.KnownBoard("daily-20261216", now));
    EXPECT_FALSE(api.KnownBoard("daily-20261224", now));
    EXPECT_TRUE(api.KnownBoard("wp_leaderboard_time", now));
}

TEST_F(Api, EventsGoToTheStreamInWholeBatchesOnly) {
    auto [id, token] = client->Register();
    // The stream may already hold events, so the test compares the growth and not the length
    // itself.
    long long before = Redis({"XLEN", "wp:events"}).integer;
    Answer ok = client->Send("POST", "/v1/events", R"({"events":[{"time":1798000000,"name":"Zindle_Level"},
        {"time":1798000001.5,"name":"Zindle_Wheel"}]})",
                             token);
    EXPECT_EQ(ok.status, 202);
    EXPECT_EQ(ok.body["accepted"], 2);
    json many = {{"events", json::array()}};
    for (int i = 0; i < 101; ++i) many["events"].push_back({{"time", 1}, {"name", "e"}});
    // Two of these batches begin with a valid event and go wrong at the second one. Storing events
    // while still checking them would leave the first behind, and the final count would show it.
    for (const std::string& body :
         {many.dump(), std::string(R"({"events":[]})"),
          std::string(R"({"events":[{"time":1,"name":"ok"},{"time":"1","name":"x"}]})"),
          std::string(R"({"events":[{"time":1,"name":"ok"},{"time":1}]})"),
          std::string(R"({"events":[{"time":1,"name":""}]})"), std::string(R"({"events":[7]})"),
          std::string(R"({"events":{}})")})
        EXPECT_EQ(client->Send("POST", "/v1/events", body, token).status, 400) << body;
    EXPECT_EQ(client->Send("POST", "/v1/events", R"({"events":[{"time":1,"name":"x"}]})").status, 401);
    // The two events of the accepted batch are the whole growth.
    EXPECT_EQ(Redis({"XLEN", "wp:events"}).integer, before + 2);
}

TEST_F(Api, WhatIsNotARequestGetsAJsonError) {
    auto [id, token] = client->Register();
    // About 70 KiB in one name. The size is answered with 413, and in the same JSON error form as
    // other refusals.
    std::string huge = R"({"events":[{"time":1,"name":")" + std::string(70 * 1024, 'a') + "\"}]}";
    Answer big = client->Send("POST", "/v1/events", huge, token);
    EXPECT_EQ(big.status, 413);
    EXPECT_TRUE(big.body["error"].is_string());
    struct Case {
        const char* method;
        const char* path;
        int status;
    };
    // An unknown path gives 404, and a known path with the wrong method gives 405.
    for (const Case& c :
         {Case{"GET", "/v2/nothing", 404}, Case{"GET", "/v1/scores", 405}, Case{"PUT", "/v1/players", 405},
          Case{"GET", "/game/?i=not-base64!", 400}, Case{"GET", "/game/", 400},
          Case{"GET", "/game/?[=AAAAAAAAAAAAzAAAAAAAAAA==", 400}}) {
        Answer a = client->Send(c.method, c.path);
        EXPECT_EQ(a.status, c.status) << c.path;
        EXPECT_TRUE(a.body["error"].is_string()) << c.path;
    }
    EXPECT_EQ(client->Send("GET", "/healthz").body, json({{"redis", "ok"}}));
    // A line end in a path does not make a log line of its own.
    EXPECT_EQ(client->Send("GET", "/v1/leaderboards/x%0aFORGED").status, 404);
    // The %0a decodes to a line end, which would start a new line in the log if written as it is.
    // The log shows a question mark in its place, so the text stays on the line of its own
    // request.
    EXPECT_EQ(server->Output().find("\nFORGED"), std::string::npos);
    EXPECT_NE(server->Output().find("x?FORGED 404"), std::string::npos);
}

// Its own Redis and server: the limit is low and Redis goes away.
class ApiLimits : public ServerTest {
  protected:
    static void SetUpTestSuite() { StartAll({"--score-limit", "3", "--score-window-seconds", "60"}); }
    static void TearDownTestSuite() { StopAll(); }
};

// The order matters: the limit is tested while Redis runs, and Redis is killed last because
// nothing in this suite starts it again.
TEST_F(ApiLimits, TooManyScoresGet429WithRetryAfterAndLostRedis503Quickly) {
    auto [id, token] = client->Register();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(client->Score(token, kBoard, i, "s" + std::to_string(i)).status, 200);
    // The fourth new submission within the window. Its value of 99 would top the board, so the
    // stored 2 shows that it was refused before being written.
    Answer limited = client->Score(token, kBoard, 99, "s3");
    EXPECT_EQ(limited.status, 429);
    // A missing or unreadable header becomes 0 here and fails the lower bound.
    int wait = std::atoi(limited.retryAfter.c_str());
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
    EXPECT_EQ(Redis({"ZSCORE", "wp:lb:" + std::string(kBoard), id}).str, "2");
    // Retrying a score already stored (its answer lost, or its write not yet
    // confirmed) costs nothing of the limit: the game retries until it is taken.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client->Score(token, kBoard, 2, "s2").status, 200) << "retry " << i;
    auto [other, otherToken] = client->Register();
    EXPECT_EQ(client->Score(otherToken, kBoard, 5, "s0").status, 200);  // per player

    redis->Kill();
    for (const char* path : {"/healthz", "/v1/leaderboards/wp_leaderboard_score"}) {
        auto start = std::chrono::steady_clock::now();
        Answer a = client->Send("GET", path);
        auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(a.status, 503) << path;
        EXPECT_EQ(a.retryAfter, "1") << path;
        EXPECT_LT(took, kHang) << path;
    }
    // A score that cannot be stored must not be answered with 200, since the game would then stop
    // retrying it.
    EXPECT_EQ(client->Score(otherToken, kBoard, 6, "s1").status, 503);
}

}  // namespace
}  // namespace wp::test
