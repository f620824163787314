// The preferences store opening whatever file it finds: a damaged one is moved aside and the
// store starts empty, an open store reads and writes.
#include "FuzzSupport.h"

#include "engine/prefs/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::filesystem::path folder = fuzz::Scratch() / "data";
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = engine::PrefsStore::FileIn(folder);
    fuzz::WriteFile(file, fuzz::Bytes(data, size));
    engine::PrefsStore::OpenResult opened = engine::PrefsStore::Open(file);
    if (!opened.store) return 0;
    opened.store->Entries();
    if (opened.store->SetInt("fuzz", 7) && opened.store->GetInt("fuzz") != 7) __builtin_trap();
    return 0;
}
