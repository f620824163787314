/*
 * Turns localization entries, language rows, a single language and tool options into compact
 * binary records and back. Each record starts with an 8-byte header of signature, format version
 * and record kind, followed by the fields with no names or padding. Encode sends the fields
 * through Writer, and Decode takes them from Reader in the same order, so the two must be changed
 * together. Reader checks the header first and the lengths as it goes, and throws DataError at the
 * first mismatch. Decode ends by requiring that no bytes are left over.
 */
#include "game/localization/BinaryEncoding.h"

#include "game/localization/DataError.h"

#include <cstdint>
#include <cstring>

namespace Vantrel {

namespace {

// Reader compares exactly four bytes and continues at byte 4, so the length is part of the format.
constexpr std::string_view Signature = "VTRL";

// These numbers are stored in the files, so existing ones must not be changed or reused. Reader's
// test for a known kind also needs them to run without gaps from Entries to Options.
enum class Kind : std::uint16_t { Entries = 1, LanguageRows = 2, Language = 3, Options = 4 };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Entries: return "localization entries";
    case Kind::LanguageRows: return "language selection";
    case Kind::Language: return "language";
    case Kind::Options: return "tool options";
    }
    return "?";
}

// Appends fields to a byte string. The constructor writes the header, so a record cannot be
// started without one.
class Writer {
public:
    explicit Writer(Kind kind) {
        out_ += Signature;
        U16(BinaryEncoding::Version);
        U16(static_cast<std::uint16_t>(kind));
    }
    void U16(std::uint16_t v) { Bytes(v, 2); }
    void U32(std::uint32_t v) { Bytes(v, 4); }
    void I32(std::int32_t v) { Bytes(static_cast<std::uint32_t>(v), 4); }
    void Bool(bool v) { out_ += static_cast<char>(v ? 1 : 0); }
    // Copies the bit pattern, so the value comes back exactly, with no rounding through text.
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    // A 32-bit byte count followed by the raw bytes, with no terminator: "AB" takes 6 bytes. The
    // count is in bytes, not characters.
    void Text(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out_ += s;
    }
    void Language(SupportedLanguage l) { I32(static_cast<std::int32_t>(l)); }
    // Moves the buffer out, so it is the last call on a writer.
    std::string Take() { return std::move(out_); }

private:
    // Writes the low byte first on any machine: 0x0102 as two bytes becomes 02 01.
    void Bytes(std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    std::string out_;
};

// Reads fields in order from a view, without copying the input, so the bytes must outlive the
// reader.
class Reader {
public:
    Reader(std::string_view bytes, Kind expected) : in_(bytes) {
        // The size is tested first, so that the signature, version and kind can be read without
        // running off the end.
        if (in_.size() < 8 || in_.substr(0, 4) != Signature) Fail("not a saved localization file");
        pos_ = 4;
        const std::uint16_t version = U16();
        // Checked before the kind, so a file of another version is reported as that and not as a
        // wrong record.
        if (version != BinaryEncoding::Version)
            Fail("saved with format version " + std::to_string(version) + ", this build reads version " +
                 std::to_string(BinaryEncoding::Version));
        const auto kind = static_cast<Kind>(U16());
        if (kind != expected) {
            const bool known = kind >= Kind::Entries && kind <= Kind::Options;
            Fail(std::string("holds ") + (known ? KindName(kind) : "an unknown record") + ", not " +
                 KindName(expected));
        }
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Bytes(2)); }
    std::uint32_t U32() { return Bytes(4); }
    std::int32_t I32() { return static_cast<std::int32_t>(Bytes(4)); }
    bool Bool() {
        const std::uint32_t v = Bytes(1);
        // Any byte but 0 or 1 is treated as damage and not as true.
        if (v > 1) Fail("a yes/no field holds " + std::to_string(v));
        return v == 1;
    }
    float F32() {
        const std::uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    std::string Text() {
        const std::uint32_t size = U32();
        // Needed because substr shortens a length that runs past the end without complaint; a
        // cut-off text would otherwise pass as whole.
        Need(size, "a text");
        std::string s(in_.substr(pos_, size));
        pos_ += size;
        return s;
    }
    SupportedLanguage Language() { return static_cast<SupportedLanguage>(I32()); }
    // A list count, checked against what is left so that bad bytes cannot ask for a huge list.
    std::uint32_t Count(std::size_t minItemBytes) {
        const std::uint32_t n = U32();
        // Divides instead of multiplying, so a huge count cannot overflow the test. With 20 bytes
        // left and items of at least 8, a count of 2 passes and 3 fails.
        if (n > (in_.size() - pos_) / minItemBytes)
            Fail("a list of " + std::to_string(n) + " items does not fit in the remaining " +
                 std::to_string(in_.size() - pos_) + " bytes");
        return n;
    }
    void End() {
        if (pos_ != in_.size()) Fail(std::to_string(in_.size() - pos_) + " bytes after the end of the record");
    }

private:
    // The position is where reading stands: for a bad value that is just after it, for a truncated
    // field just before the missing bytes.
    [[noreturn]] void Fail(const std::string& why) const {
        throw DataError(why + " (at byte " + std::to_string(pos_) + ")");
    }
    void Need(std::size_t n, const char* what) const {
        // The subtraction cannot wrap, because pos_ moves forward only past bytes already known to
        // exist.
        if (in_.size() - pos_ < n) Fail(std::string("truncated inside ") + what);
    }
    std::uint32_t Bytes(int count) {
        Need(static_cast<std::size_t>(count), "a number");
        std::uint32_t v = 0;
        // The step through unsigned char matters: where char is signed, a byte such as 0xFF would
        // otherwise spread ones into the higher bytes.
        for (int i = 0; i < count; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += static_cast<std::size_t>(count);
        return v;
    }
    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace

// Layout: entry count, then for each entry its id, its word count, and a language and text for
// each word.
std::string BinaryEncoding::Encode(const std::vector<LocalizeData>& entries) {
    Writer w(Kind::Entries);
    w.U32(static_cast<std::uint32_t>(entries.size()));
    for (const LocalizeData& e : entries) {
        w.Text(e.WordId);
        w.U32(static_cast<std::uint32_t>(e.WordContainer.size()));
        for (const Word& word : e.WordContainer) {
            w.Language(word.supportedLanguage);
            w.Text(word.translatedWord);
        }
    }
    return w.Take();
}

std::string BinaryEncoding::Encode(const std::vector<LanguageType>& rows) {
    Writer w(Kind::LanguageRows);
    w.U32(static_cast<std::uint32_t>(rows.size()));
    for (const LanguageType& row : rows) {
        w.Language(row.supportedLanguage);
        w.Bool(row.selected);
    }
    return w.Take();
}

std::string BinaryEncoding::Encode(SupportedLanguage language) {
    Writer w(Kind::Language);
    w.Language(language);
    return w.Take();
}

// There are no field tags, so this order is the format. Decode reads the same order.
std::string BinaryEncoding::Encode(const PanelOptions& options) {
    Writer w(Kind::Options);
    w.Text(options.apiKey);
    w.Bool(options.soundActive);
    w.F32(options.soundVolume);
    w.F32(options.temperature);
    w.I32(options.maxToken);
    w.Text(options.prompt);
    return w.Take();
}

template <> std::vector<LocalizeData> BinaryEncoding::Decode(std::string_view bytes) {
    Reader r(bytes, Kind::Entries);
    std::vector<LocalizeData> entries(r.Count(8)); // an entry takes at least 8 bytes
    for (LocalizeData& e : entries) {
        e.WordId = r.Text();
        // A word takes at least 8 bytes: 4 for the language and 4 for the length of an empty text.
        e.WordContainer.resize(r.Count(8));
        for (Word& word : e.WordContainer) {
            word.supportedLanguage = r.Language();
            word.translatedWord = r.Text();
        }
    }
    r.End();
    return entries;
}

template <> std::vector<LanguageType> BinaryEncoding::Decode(std::string_view bytes) {
    Reader r(bytes, Kind::LanguageRows);
    // A row is always 5 bytes: 4 for the language and 1 for the flag.
    std::vector<LanguageType> rows(r.Count(5));
    for (LanguageType& row : rows) {
        row.supportedLanguage = r.Language();
        row.selected = r.Bool();
    }
    r.End();
    return rows;
}

// The record has a fixed size of 12 bytes, the header and one number; a longer input fails in End.
template <> SupportedLanguage BinaryEncoding::Decode(std::string_view bytes) {
    Reader r(bytes, Kind::Language);
    const SupportedLanguage language = r.Language();
    r.End();
    return language;
}

// Adding, removing or reordering a field here needs the same change in Encode and a new format
// version, or older files would be read with shifted fields.
template <> PanelOptions BinaryEncoding::Decode(std::string_view bytes) {
    Reader r(bytes, Kind::Options);
    PanelOptions o;
    o.apiKey = r.Text();
    o.soundActive = r.Bool();
    o.soundVolume = r.F32();
    o.temperature = r.F32();
    o.maxToken = r.I32();
    o.prompt = r.Text();
    r.End();
    return o;
}

} // namespace Vantrel
