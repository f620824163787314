#pragma once
// Every key of the player's profile in the preferences store. The texts are stored data: a profile
// written by one build is read by the next, so they stay exactly as they are, odd ones included
// ("BUYED", the space that ends "CAR STATUS ", "Selected Language").
#include <string>

namespace ProfileKeys {

// Progress and economy.
inline constexpr const char* TotalCoin = "TOTAL COIN"; // int
inline constexpr const char* Xp = "XP";                // float
inline constexpr const char* Level = "LEVEL";          // int
inline constexpr const char* TotalWin = "TOTAL WIN";   // int
inline constexpr const char* TotalLose = "TOTAL LOSE"; // int
// 1 once the mission with this id has been won: the id in decimal and nothing else.
std::string MissionWon(int raceId);

// Car selection and ownership.
inline constexpr const char* RealSelectedCar = "REAL SELECTED CAR";
inline constexpr const char* SelectedCar = "SELECTED CAR";

// Per-car prefixes: the car code in decimal follows directly, no separator.
inline constexpr const char* CarStatus = "CAR STATUS "; // the trailing space is part of the key
inline constexpr const char* CarSpeedLevel = "CAR SPEED LEVEL";
inline constexpr const char* CarBrakeLevel = "CAR BRAKE LEVEL";
inline constexpr const char* CarHandlingLevel = "CAR HANDLING LEVEL";
inline constexpr const char* CarNitroLevel = "CAR NITRO LEVEL";
inline constexpr const char* CarEcuLevel = "CAR ECU LEVEL";
inline constexpr const char* Paint = "PAINT";
inline constexpr const char* PaintOrSkin = "PAINT 0 - SKIN 1";
inline constexpr const char* Skin = "SKIN";
inline constexpr const char* Wheel = "WHEEL";
inline constexpr const char* WheelPaint = "WHEEL PAINT";
inline constexpr const char* Camber = "CAMBER";
inline constexpr const char* Spoiler = "SPOILER";
inline constexpr const char* SpoilerPaint = "SPOILER PAINT";
inline constexpr const char* Neon = "NEON";
inline constexpr const char* Window = "WINDOW";
inline constexpr const char* Smoke = "SMOKE";

// Ownership prefixes of cosmetic items: prefix, car code, item index, run together.
inline constexpr const char* BuyedPaint = "BUYED PAINT";
inline constexpr const char* BuyedSkin = "BUYED SKIN";
inline constexpr const char* BuyedWheel = "BUYED WHEEL";
inline constexpr const char* BuyedCamber = "BUYED CAMBER";
inline constexpr const char* BuyedSpoiler = "BUYED SPOILER";
inline constexpr const char* BuyedNeon = "BUYED NEON";
inline constexpr const char* BuyedWindow = "BUYED WINDOW";
inline constexpr const char* BuyedSmoke = "BUYED SMOKE";

inline constexpr const char* Plate = "PLATE"; // string

// Settings.
inline constexpr const char* Quality = "QUALITY";
inline constexpr const char* Control = "CONTROL";
inline constexpr const char* Music = "MUSIC";
inline constexpr const char* Sounds = "SOUNDS";
inline constexpr const char* DosedGas = "DOSED GAS";
inline constexpr const char* Sensitivity = "SENSITIVITY";
inline constexpr const char* Brightness = "BRIGHTNESS";
inline constexpr const char* SelectedLanguage = "Selected Language";

// Phone, dialogue and prompts.
inline constexpr const char* FirstOpen = "FIRST OPEN 1";
inline constexpr const char* Dialogue = "DIALOGUE";
inline constexpr const char* DialogueIsComplete = "DIALOGUE IS COMPLETE"; // + dialogue index
inline constexpr const char* PlayerName = "PLAYER NAME";
inline constexpr const char* RateCount = "RATE COUNT";
inline constexpr const char* ClickedPromotionAds = "CLICKED PROMOTION ADS";

// A per-car key: "PAINT" and car 12 give "PAINT12".
std::string PerCar(const char* prefix, int carCode);
// An ownership key: "BUYED PAINT", car 1, item 12 give "BUYED PAINT112" (the same key as car 11, item 2).
std::string Owned(const char* prefix, int carCode, int itemIndex);
// "DIALOGUE IS COMPLETE" followed by the dialogue index.
std::string DialogueComplete(int dialogue);

} // namespace ProfileKeys
