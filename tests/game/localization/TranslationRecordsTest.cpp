/*
 * Checks what is sent to translation services and how an answer comes back. Language codes, the
 * dialogue prompt and the chat request's JSON are compared as plain text. The web translation runs
 * against a local server with scripted replies, with the client and the translation advanced frame
 * by frame until the callback has had its chance.
 */
#include "support/LocalServer.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "game/localization/ChatGPTReq.h"
#include "game/localization/GoogleTranslation.h"
#include "game/localization/LanguageCode.h"
#include "game/localization/Prompt.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using L = SupportedLanguage;

TEST(LanguageCode, CodesOfTheWebTranslationService) {
    // Several languages may share one code, as Chinese and ChineseSimplified do. Faroese and the
    // raw values 41 and -1 give "auto".
    const std::pair<L, const char*> cases[] = {
        {L::English, "en"},          {L::Hebrew, "iw"}, {L::SerboCroatian, "hr"}, {L::Chinese, "zh-CN"},
        {L::ChineseSimplified, "zh-CN"}, {L::ChineseTraditional, "zh-TW"}, {L::Hungarian, "hu"},
        {L::Faroese, "auto"},        {static_cast<L>(41), "auto"}, {static_cast<L>(-1), "auto"},
    };
    for (const auto& [language, code] : cases) EXPECT_EQ(LanguageCode::GetLanguageCode(language), code);
}

TEST(Prompt, BuildsTheDialogueFromTheInitialPrompt) {
    Prompt p("Bot", "You translate.");
    EXPECT_EQ(p.CurrentPrompt(), "");
    // An unknown speaker's text is dropped, yet the call still brings in the initial prompt, which
    // was not visible before the first append.
    p.AppendText(static_cast<Prompt::Speaker>(7), "ignored");
    EXPECT_EQ(p.CurrentPrompt(), "You translate.");
    p.AppendText(Prompt::Speaker::User, "BUSTED");
    p.AppendText(Prompt::Speaker::Bot, "YAKALANDIN");
    EXPECT_EQ(p.CurrentPrompt(), "You translate. \n User: BUSTED \n Bot: YAKALANDIN");
}

TEST(ChatGPTReq, WritesTheFieldsInOrder) {
    // The quotes must be escaped while ü stays raw UTF-8, and 0.7f must print as 0.7, not as its
    // widened value 0.699999988.
    const ChatGPTReq req{"m", {{"system", "s"}, {"user", "ü \"q\""}}, 5, 0.7f};
    EXPECT_EQ(req.ToJson(), R"({"model":"m","messages":[{"role":"system","content":"s"},)"
                            R"({"role":"user","content":"ü \"q\""}],"max_tokens":5,"temperature":0.7})");
}

TEST(GoogleTranslation, AsksWithTheLanguageCodesAndHandsOverTheAnswer) {
    LocalServer server;
    // Replies are used in order: the first run gets the 200, the second the 500.
    server.Script({{200, "Yakalandın"}, {500, "down"}});
    engine::HttpClient client;
    GoogleTranslation translation(client, server.Address() + "/translate");
    std::vector<TranslateData> answers;
    engine::ScopedLogCapture log;
    const auto run = [&](GoogleSubmitData data) {
        translation.Translate(std::move(data), [&](const TranslateData& t) { answers.push_back(t); });
        // The limit of 20000 frames with a 1 ms sleep gives up after 20 seconds or more, so a lost
        // reply fails the test instead of hanging it.
        for (int frame = 0; frame < 20000 && client.Pending() > 0; ++frame) {
            client.Poll();
            translation.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more update, so an answer still waiting after the client has finished is handed over
        // before the checks.
        translation.Update();
    };

    run({"BUSTED", L::English, L::Turkish, "you're busted & done"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].WordId, "BUSTED");
    EXPECT_EQ(answers[0].Message, "Yakalandın");
    EXPECT_EQ(answers[0].SupportedLanguage, L::Turkish);
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/translate");
    // The ampersand has to arrive inside q; sent unescaped, it would end the parameter after
    // "you're busted ".
    EXPECT_EQ(seen[0].params, (std::multimap<std::string, std::string>{
                                  {"q", "you're busted & done"}, {"sl", "en"}, {"tl", "tr"}}));

    // A failed request logs the status line and never calls back, so the answer count stays at 1.
    run({"NOW", L::English, L::Faroese, "now"});
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(log.Contains("Error: HTTP/1.1 500 Internal Server Error"));
}
