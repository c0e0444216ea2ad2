// The shipped catalogue and what happens to catalogue content that cannot be used.
#include "game/core/Catalogue.h"
#include "game/services/LocaManager.h"
#include "game/services/kestrin/LocaManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Reads from the source tree, so the tests see the language files as they are kept there. The
// result is empty if the file cannot be read.
std::optional<std::string> ReadSourceAsset(std::string_view path) {
    return LocaManager::AssetFolderReader(HOOFLINE_SOURCE_ASSETS)(path);
}

// Only ".xml" is read by the folder reader, so the JSON catalogue is read here by hand.
std::optional<std::string> ReadCatalogueFile() {
    // Opened as binary so that the parser gets the bytes unchanged.
    FILE* f = std::fopen(HOOFLINE_TEST_PACKAGED "/data/catalogue.json", "rb"); // built from content/
    if (!f) return std::nullopt;
    // Collects the file in blocks of up to 4096 bytes; a read that returns 0 ends the loop, so no
    // size is needed beforehand.
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

} // namespace

TEST(CatalogueTest, ShippedCatalogueHoldsEveryBreedAndItsTexts) {
    const auto text = ReadCatalogueFile();
    ASSERT_TRUE(text.has_value());
    // Has to exist before the parse, or the lines logged by it would be missed.
    LogCapture log;
    const Catalogue c = ParseCatalogue(*text, "data/catalogue");
    // The parser drops or replaces bad entries and goes on, so a mistake in the shipped file would
    // show only as a log line. Not even a warning is accepted here.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

    std::set<HorseRace> breeds;
    std::set<std::string> ids;
    for (const HorseInfo& h : c.dataHorses) {
        // insert reports false for a value that is already there, which catches a second horse of
        // the same breed.
        EXPECT_TRUE(breeds.insert(h.horseRace).second) << "breed twice: " << engine::ToName(h.horseRace);
        EXPECT_TRUE(ids.insert(h.id).second) << h.id;
    }
    // Walks the breeds by number with both ends included, which relies on the values from
    // kFirstBreed to kLastBreed having no gaps. A breed added to that range fails here until the
    // catalogue has a horse for it.
    for (int r = static_cast<int>(kFirstBreed); r <= static_cast<int>(kLastBreed); ++r)
        EXPECT_EQ(breeds.count(static_cast<HorseRace>(r)), 1u) << engine::ToName(static_cast<HorseRace>(r));

    std::vector<std::string> parcours;
    for (const ParcourInfo& p : c.dataParcours)
        parcours.push_back(p.id);
    for (const char* id : {"meadow", "lakeside", "forest", "beach"})
        EXPECT_NE(std::find(parcours.begin(), parcours.end(), id), parcours.end()) << id;
    // At least one horse and one course must be free; without a free horse the parser reports the
    // content as unusable.
    EXPECT_TRUE(std::any_of(c.dataHorses.begin(), c.dataHorses.end(), [](auto& h) { return h.free; }));
    EXPECT_TRUE(std::any_of(c.dataParcours.begin(), c.dataParcours.end(), [](auto& p) { return p.free; }));
    EXPECT_FALSE(c.bundleCoins.empty());
    EXPECT_EQ(c.decoCompensation, 100);

    // Every text id of the catalogue is in every shipped language, and the names differ.
    for (const char* locale : {"en", "de"}) {
        // A new table for each language, so that a text found in English cannot hide one missing
        // in German.
        KestrinTools::LocaManager table;
        const auto bytes = ReadSourceAsset(std::string("xml/loca_") + locale);
        // The bytes are tested first because the second half reads them. Without a table the
        // checks below mean nothing, so the test stops.
        ASSERT_TRUE(bytes && table.LoadFromText(*bytes)) << locale;
        // Kept per language: two breeds may not share a name within one language, but may be
        // called the same in both.
        std::set<std::string> names;
        for (const HorseInfo& h : c.dataHorses) {
            // The catalogue stores the id without its section, so "Default." is put in front. The
            // look-up gives a null pointer for an unknown id.
            EXPECT_NE(table["Default." + h.locaID], nullptr) << locale << " " << h.locaID;
            EXPECT_NE(table["Default." + h.locaStandardName], nullptr) << locale << " " << h.locaStandardName;
            // The check above does not stop the test, so the pointer is tested again before it is
            // read.
            if (const std::string* name = table["Default." + h.locaID]) {
                EXPECT_TRUE(names.insert(*name).second) << *name;
            }
        }
        for (const ParcourInfo& p : c.dataParcours)
            EXPECT_NE(table["Default." + p.locaID], nullptr) << locale << " " << p.locaID;
    }
}

// Each case feeds the parser one kind of bad content and names the log line it must cause. The
// parser has to return a usable catalogue in every case.
TEST(CatalogueTest, UnusableContentIsDroppedOrReplacedWithLogLines) {
    // Valid and free, so it survives next to a bad entry and keeps the catalogue usable.
    const std::string goodHorse =
        R"({"id": "h", "horseRace": "hanoverian", "locaID": "A", "locaStandardName": "B", "free": true})";
    const std::string goodParcour = R"({"id": "meadow", "filename": "Meadow", "locaID": "L", "free": true})";
    struct Case {
        const char* name;
        std::string text;
        // How many horses and courses must be left after the parse.
        size_t horses, parcours;
        const char* log;
    };
    // A count of 1 comes about in different ways. Text that is not a JSON object gives the
    // built-in catalogue with one of each. A bad entry beside a good one is dropped: in the marker
    // case two horses go in, the one at index 1, counted from 0, is refused and one remains.
    const Case cases[] = {
        {"broken json", "{\"dataHorses\": [", 1, 1, "is not valid JSON"},
        {"not an object", "[1, 2]", 1, 1, "is not valid JSON"},
        {"marker breed",
         R"({"dataHorses": [)" + goodHorse + R"(, {"id": "x", "horseRace": "all", "locaID": "A",
            "locaStandardName": "B"}], "dataParcours": [)" +
             goodParcour + "]}",
         1, 1, "dataHorses[1] \"x\" dropped: breed all is not a real breed"},
        {"unknown breed name",
         R"({"dataHorses": [)" + goodHorse + R"(, {"id": "y", "horseRace": "zebra",
            "locaID": "A", "locaStandardName": "B"}], "dataParcours": [)" +
             goodParcour + "]}",
         1, 1, "unknown name 'zebra'"},
        {"separator in id",
         R"({"dataHorses": [)" + goodHorse + R"(], "dataParcours": [)" + goodParcour +
             R"(, {"id": "a|b", "filename": "F", "locaID": "L"}]})",
         1, 1, "an id holds '|'"},
        {"nothing free",
         R"({"dataHorses": [{"id": "h", "horseRace": "mustang", "locaID": "A",
            "locaStandardName": "B"}], "dataParcours": [)" +
             goodParcour + "]}",
         1, 1, "no free horse"},
        {"negative refund",
         R"({"dataHorses": [)" + goodHorse + R"(], "dataParcours": [)" + goodParcour +
             R"(], "decoCompensation": -5, "bundleCoins": [{"id": "c", "amount": 0}]})",
         1, 1, "decoCompensation -5 is negative"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const Catalogue cat = ParseCatalogue(c.text, "test");
        EXPECT_EQ(cat.dataHorses.size(), c.horses) << c.name;
        EXPECT_EQ(cat.dataParcours.size(), c.parcours) << c.name;
        // 100 is the value used when the content gives none, as in most cases here, and also when
        // it gives a negative one.
        EXPECT_EQ(cat.decoCompensation, 100) << c.name;
        EXPECT_TRUE(log.Contains(c.log)) << c.name;
        // Holds even for the case whose single horse is not free.
        EXPECT_TRUE(std::any_of(cat.dataHorses.begin(), cat.dataHorses.end(), [](auto& h) { return h.free; }))
            << c.name;
    }
}

TEST(CatalogueTest, MissingFileUsesTheBuiltInCatalogue) {
    LogCapture log;
    // A reader that finds nothing, as for a missing file.
    const Catalogue c =
        LoadCatalogue([](std::string_view) { return std::optional<std::string>(); }, "data/none");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Catalogue: data/none not found, using the built-in catalogue"));
    // Stops the test if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(c.dataHorses.size(), 1u);
    EXPECT_TRUE(c.dataHorses[0].free);
    ASSERT_EQ(c.dataParcours.size(), 1u);
    EXPECT_EQ(c.dataParcours[0].id, "meadow");
    // No reader at all is treated like a file that is not there and ends in the same built-in
    // catalogue.
    const Catalogue none = LoadCatalogue({}, "data/catalogue");
    EXPECT_EQ(none.dataHorses.size(), 1u);
}
