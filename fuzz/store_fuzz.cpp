// Any bytes as the store's file (and, after a "FROCKWAL" marker, as its
// write-ahead log): the store opens it or moves it aside untouched, and every
// value written once it is open is there when the store is opened again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/store/Store.h"

using namespace frock;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWalMarker = "FROCKWAL";

struct Lines {
    std::vector<std::string> all;
    Store::LogFn fn() {
        return [this](const std::string& line) { all.push_back(line); };
    }
    bool mention(std::string_view word) const {
        for (const auto& l : all)
            if (l.find(word) != std::string::npos) return true;
        return false;
    }
    std::string joined() const {
        std::string out;
        for (const auto& l : all) out += l + "\n";
        return out;
    }
};

// Values from the input's bytes, so the fuzzer reaches the ends of int too.
int valueFrom(std::string_view bytes, std::size_t from) {
    unsigned v = 0;
    for (std::size_t i = 0; i < 4 && from + i < bytes.size(); ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[from + i]);
    return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::text(data, size);
    const std::size_t marker = input.find(kWalMarker);
    const std::string_view db = input.substr(0, marker);
    const bool hasWal = marker != std::string_view::npos;
    const std::string_view wal = hasWal ? input.substr(marker + kWalMarker.size()) : "";

    const fs::path dir = fuzz::scratch() / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    const fs::path asideFile = fs::path(file) += ".corrupt-1";
    fuzz::writeFile(file, db);
    if (hasWal) fuzz::writeFile(fs::path(file) += "-wal", wal);

    const int consent = valueFrom(input, 0), consentSet = valueFrom(input, size / 2);
    int keptValue = 0;
    bool keptKey = false, movedAside = false;
    {
        Lines opening;
        Store store(file, opening.fn());
        const bool onDisk = !opening.mention("memory");
        movedAside = opening.mention(asideFile.string());
        fuzz::expect(opening.all.size() <= 1,
                     "one line says what opening did: " + opening.joined());
        if (movedAside) {
            // The damaged file is evidence: it is moved, byte for byte, never rewritten.
            fuzz::expect(fuzz::readFile(asideFile) == db, "the file moved aside is unchanged");
            fuzz::expect(!store.hasKey("Consent"), "a fresh store starts empty");
        }
        keptKey = store.hasKey("LayoutSheet");
        keptValue = store.getInt("LayoutSheet");
        fuzz::expect(keptKey || keptValue == 0, "a missing key reads 0");

        const std::size_t linesBeforeWriting = opening.all.size();
        store.setInt("Consent", consent);
        store.setInt("ConsentSet", consentSet);
        store.flush();
        fuzz::expect(store.getInt("Consent") == consent && store.getInt("ConsentSet") == consentSet,
                     "a value reads back in the run that wrote it");
        // A store in memory, or a write the file refused, was said so in the log.
        if (!onDisk || opening.all.size() != linesBeforeWriting) return 0;
    }

    Lines reopening;
    Store again(file, reopening.fn());
    fuzz::expect(reopening.all.empty(),
                 "a file the store wrote opens cleanly: " + reopening.joined());
    fuzz::expect(again.getInt("Consent") == consent, "\"Consent\" survives reopening");
    fuzz::expect(again.getInt("ConsentSet") == consentSet, "\"ConsentSet\" survives reopening");
    fuzz::expect(again.hasKey("LayoutSheet") == keptKey && again.getInt("LayoutSheet") == keptValue,
                 "a value the file already held is still there");
    return 0;
}
