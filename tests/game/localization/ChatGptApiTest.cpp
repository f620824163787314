/*
 * Runs the chat-completion client end to end against a server in the test process. The fixture
 * stores a key in a temporary folder, points the client at the server and shortens the waits
 * between retries. A test scripts the replies, submits a request and polls until none is pending,
 * and only then compares what the server received, what the handler got and what was logged. The
 * service address and the request queue are static and shared by the tests, so each test sets them
 * up again. After each test the log is searched for the key.
 */
#include "support/LocalServer.h"
#include "TempDir.h"

#include "engine/core/Log.h"
#include "game/localization/ChatGptApi.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/Prefix.h"
#include "game/localization/Utils.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdlib>

using namespace Vantrel;
using nlohmann::json;

namespace {

constexpr const char* Key = "sk-test-0123456789-secret";
// The handler is given only the content text inside the first choice, not the JSON around it.
const std::string Answer = R"({"id": "x", "choices": [{"index": 0, "message": {"role": "assistant", "content": "MERHABA"}}]})";
const std::string RateLimited = R"({"error": {"message": "Rate limit reached", "type": "requests"}})";

// The chat-completion client against a local server, with the key in a temporary PanelOptions file.
class ChatGptApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder comes first, because the path of the options file saved next is expected
        // to lie inside it.
        Prefix::UseDataFolder(data.Path());
        Utils::SaveDataEditor(PanelOptions{Key, false, 0.5f, 0.1f, 2048, ""}, Prefix::PanelOptions());
        // The slash at the end is deliberate: the path received must still be
        // /v1/chat/completions, without a doubled slash.
        ChatGptApi::SetServiceAddress(server.Address() + "/");
        // Five retries, 1 ms apart: a service that stays busy gets 1 + 5 = 6 requests, and the
        // test does not have to wait long.
        ChatGptApi::SharedRequests().settings = {5, std::chrono::milliseconds(1)};
    }
    void TearDown() override {
        // The address is static and would outlive this test's server, so it is cleared.
        ChatGptApi::SetServiceAddress("");
        for (const auto& entry : log.Sink().Entries())
            EXPECT_EQ(entry.line.find(Key), std::string::npos) << "the key leaked into: " << entry.line;
    }

    // Each call starts a conversation of its own unless a Chat is passed in. In the body the
    // instruction goes out first and the sentence to translate second, both as user messages.
    GptSubmitData Request(std::shared_ptr<Chat> chat = std::make_shared<Chat>()) {
        return {"BUSTED", "Translate into Turkish.", 0.1f, 64, SupportedLanguage::Turkish, "BUSTED", std::move(chat)};
    }

    // Submits and runs frames until every request is over.
    void Run(GptSubmitData data) {
        ChatGptApi::Submit(std::move(data), [this](const TranslateData& t) {
            answers.push_back(t);
            // Notes how many requests the server had seen when the handler ran, which shows up a
            // handler called before the retries were over.
            requestsSeenAtAnswer = server.Requests().size();
        });
        Drain(ChatGptApi::SharedRequests());
    }
    static void Drain(Requests& requests) {
        // At most 20000 polls with 1 ms between them, so a request that never finishes fails the
        // test after some 20 seconds or more instead of hanging it.
        for (int frame = 0; frame < 20000 && requests.Pending() > 0; ++frame) {
            requests.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(requests.Pending(), 0u) << "requests still under way";
    }

    TempDir data;
    LocalServer server;
    engine::ScopedLogCapture log;
    std::vector<TranslateData> answers;
    std::size_t requestsSeenAtAnswer = 0;
};

// Returns the contents in the order sent and expects each message to have the role "user"; an
// answer added to the conversation would show up here.
std::vector<std::string> UserMessages(const std::string& body) {
    std::vector<std::string> out;
    const json parsed = json::parse(body);
    for (const auto& m : parsed["messages"]) {
        EXPECT_EQ(m["role"], "user");
        out.push_back(m["content"]);
    }
    return out;
}

} // namespace

TEST_F(ChatGptApiTest, ASuccessfulAnswerReachesTheHandlerWithItsWordAndLanguage) {
    server.Script({{200, Answer}});
    Run(Request());

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].WordId, "BUSTED");
    EXPECT_EQ(answers[0].Message, "MERHABA");
    EXPECT_EQ(answers[0].SupportedLanguage, SupportedLanguage::Turkish);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/v1/chat/completions");
    EXPECT_EQ(seen[0].authorization, std::string("Bearer ") + Key);
    EXPECT_EQ(seen[0].contentType, "application/json");
    // Compared as text, so the order of the fields and the way numbers are written count. The
    // float 0.1f has to go out as 0.1, not as the longer 0.10000000149011612 it becomes when
    // widened to double.
    EXPECT_EQ(seen[0].body, R"({"model":"gpt-3.5-turbo","messages":[{"role":"user","content":"Translate into Turkish."},)"
                            R"({"role":"user","content":"BUSTED"}],"max_tokens":64,"temperature":0.1})");
}

TEST_F(ChatGptApiTest, TheSecondRequestForAnEntryCarriesTheWholeConversation) {
    server.Script({{200, Answer}});
    auto chat = std::make_shared<Chat>();
    Run(Request(chat));
    // Both requests share one Chat, and each adds its two messages to it: 2 after the first, 4
    // after the second.
    GptSubmitData second = Request(chat);
    second.Text = "Shorter, please.";
    second.Sentence = "BUSTED!";
    Run(second);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(UserMessages(seen[1].body),
              (std::vector<std::string>{"Translate into Turkish.", "BUSTED", "Shorter, please.", "BUSTED!"}));
    EXPECT_EQ(chat->CurrentChat().size(), 4u) << "answers are not added to the conversation";
}

TEST_F(ChatGptApiTest, ABusyAnswerIsRetriedWithTheSameRequestAndOnlyTheFinalOutcomeIsHandled) {
    server.Script({{429, RateLimited}, {429, RateLimited}, {200, Answer}});
    Run(Request());

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 3u);
    // A retry repeats the body as it was. Building it anew from the conversation could add the
    // same two messages again.
    EXPECT_EQ(seen[1].body, seen[0].body);
    EXPECT_EQ(seen[2].body, seen[0].body);
    EXPECT_EQ(seen[2].authorization, seen[0].authorization);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(requestsSeenAtAnswer, 3u) << "the handler ran before the final answer";
    EXPECT_TRUE(log.Contains("HTTP Error: HTTP/1.1 429 Too Many Requests"));
    EXPECT_TRUE(log.Contains("Rate limit reached"));
    EXPECT_TRUE(log.Contains("retrying..."));
}

TEST_F(ChatGptApiTest, FailuresAreOnlyLoggedAndNoHandlerRuns) {
    struct Case {
        const char* name;
        LocalServer::Reply reply;
        std::size_t requests;
        // Each of these fragments must turn up somewhere in the lines logged during the case.
        std::vector<std::string> logged;
    };
    // Of the error statuses here only 429 is retried; 401 and 500 end after one request. The 401
    // reply must be logged with [key] in place of the key, even when the service repeats the
    // header it was sent.
    const std::vector<Case> cases = {
        {"error status with an error body",
         {401, R"({"error": {"message": "Incorrect API key provided: {auth}", "code": "invalid_api_key"}})"},
         1,
         {"HTTP Error: HTTP/1.1 401 Unauthorized", "Incorrect API key provided: Bearer [key]"}},
        {"busy every time", {429, RateLimited}, 6, {"retrying...", "giving up"}},
        {"error status without an error body", {500, "<html>oops</html>"}, 1,
         {"HTTP Error: HTTP/1.1 500 Internal Server Error", "(the error answer has no message)"}},
        {"answer without choices", {200, R"({"id": "x"})"}, 1, {"Error: the answer holds no choices"}},
        {"answer with empty choices", {200, R"({"choices": []})"}, 1, {"Error: the answer holds no choices"}},
        {"answer that is no JSON", {200, "choices"}, 1, {"Error: the answer is not JSON"}},
        {"answer of the wrong shape", {200, R"({"choices": {"a": 1}})"}, 1, {"Error: \"choices\" is not a list"}},
        {"dropped connection", LocalServer::Reply::Dropped(100), 1, {"Error: transfer closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so that its request count starts at zero.
        LocalServer fresh;
        ChatGptApi::SetServiceAddress(fresh.Address());
        fresh.Script({c.reply});
        // The log runs on through all the cases; remembering its length limits the search to the
        // lines of this one.
        const std::size_t linesBefore = log.Sink().Entries().size();
        ChatGptApi::Submit(Request(), [&](const TranslateData& t) { answers.push_back(t); });
        Drain(ChatGptApi::SharedRequests());

        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(fresh.Requests().size(), c.requests);
        std::string lines;
        for (std::size_t i = linesBefore; i < log.Sink().Entries().size(); ++i) lines += log.Sink().Entries()[i].line + "\n";
        for (const std::string& text : c.logged) EXPECT_NE(lines.find(text), std::string::npos) << text << " in\n" << lines;
    }
}

TEST_F(ChatGptApiTest, NoServiceAnswering) {
    std::string address;
    {
        // Started only to obtain an address and gone at the end of the block, so nothing answers
        // there any more.
        LocalServer gone;
        address = gone.Address();
    }
    ChatGptApi::SetServiceAddress(address);
    Run(Request());
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.Contains("Error: ")) << "a refused connection is logged";

    // An empty address is a separate case, with a message of its own instead of a connection
    // error.
    ChatGptApi::SetServiceAddress("");
    Run(Request());
    EXPECT_TRUE(log.Contains("Error: no translation service address is set"));
}

TEST_F(ChatGptApiTest, TheKeyComesFromTheOptionsFileElseTheEnvironment) {
    EXPECT_EQ(ChatGptApi::ApiKey(), Key);
    // With the file gone the environment decides. The variable is unset first, so that a value
    // from the shell running the tests does not count.
    Utils::DeleteData(Prefix::PanelOptions());
    ::unsetenv("CITYDRIVE_TRANSLATE_KEY");
    EXPECT_EQ(ChatGptApi::ApiKey(), "");
    // Without a key the header is still built, with nothing after "Bearer ".
    EXPECT_EQ(ChatGptApi::ReqHeaders(),
              (Requests::Headers{{"Authorization", "Bearer "}, {"Content-Type", "application/json"}}));
    ::setenv("CITYDRIVE_TRANSLATE_KEY", "from-env", 1);
    // The variable is read at each call: the same process got an empty key a moment ago.
    EXPECT_EQ(ChatGptApi::ApiKey(), "from-env");
    ::unsetenv("CITYDRIVE_TRANSLATE_KEY");
}

TEST_F(ChatGptApiTest, AKeyThatWouldInjectHeadersIsNeverSent) {
    // A line break ends a header, so the rest would be read as a second one. The whole request
    // must be refused before it leaves, and the log names the header without its value.
    const std::string bad = std::string(Key) + "\r\nX-Injected: 1";
    Utils::SaveDataEditor(PanelOptions{bad, false, 0.5f, 0.1f, 2048, ""}, Prefix::PanelOptions());
    Run(Request());
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(log.Contains("Error: header \"Authorization\" is not a valid header"));
}

TEST_F(ChatGptApiTest, AnOversizedAnswerIsADataError) {
    server.Script({{200, Answer}});
    // A queue of its own with an answer limit of 16 bytes, which Answer exceeds. It is separate
    // from the shared queue, so it has to be drained itself.
    Requests small({}, engine::HttpSettings{std::chrono::milliseconds(10'000), std::chrono::milliseconds(60'000), 16});
    bool handled = false;
    const auto task = small.PostReq(ChatGptApi::Uri(), "{}", Request(), nullptr,
                                    [&](const TranslateData&) { handled = true; }, nullptr);
    // Posting only starts the task; it counts as done once the polling below has dealt with its
    // answer.
    EXPECT_FALSE(task->IsDone());
    Drain(small);
    EXPECT_TRUE(task->IsDone());
    EXPECT_FALSE(handled);
    EXPECT_TRUE(log.Contains("Error: answer larger than 16 bytes"));
}

namespace {

// Writes a self-signed certificate for 127.0.0.1 and its key.
void SelfSigned(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for 3600 seconds, one hour, so the dates give no reason to reject it.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This is the certificate's own name object: the entry added next changes the certificate
    // directly, and the name must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate's own key signs it. Signing comes
    // last because it covers all the fields set before.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    BIO* out = BIO_new_file(certFile.c_str(), "w");
    PEM_write_bio_X509(out, cert);
    // Freeing the BIO closes the file, so its contents are complete before the server reads it.
    BIO_free(out);
    out = BIO_new_file(keyFile.c_str(), "w");
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    BIO_free(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

} // namespace

TEST_F(ChatGptApiTest, AServiceWhoseCertificateCannotBeVerifiedGetsNothing) {
    // The files must exist before the server below is built from them. The certificate is in date,
    // but no authority known to the client has signed it.
    SelfSigned(data / "cert.pem", data / "key.pem");
    LocalServer tls(std::make_unique<httplib::SSLServer>((data / "cert.pem").c_str(), (data / "key.pem").c_str()));
    tls.Script({{200, Answer}});
    ChatGptApi::SetServiceAddress(tls.Address("https"));
    Run(Request());
    EXPECT_TRUE(answers.empty());
    // The check has to come before the request is sent, since the key travels in its header;
    // refusing the answer afterwards would be too late.
    EXPECT_TRUE(tls.Requests().empty()) << "the request (and its key) went to an unverified peer";
    EXPECT_TRUE(log.Contains("certificate")) << "the log says why";
}
