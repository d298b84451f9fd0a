// The shipped translation table against the code that uses it: every key present with the code's
// default as its English text, every cell filled with the same placeholders, every character in
// the game's fonts, and every text widget of the play scene and the screens either translated or
// marked as showing data.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "data/records/SessionGameData.h"
#include "gameplay/PlayScene.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/loading/LoadingPanel.h"
#include "gameplay/tiles/TilePrefabs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/midi/Utf8.h"
#include "platform/render/Screen.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "screens/calibration/CalibrationLayout.h"
#include "screens/developer/DevPanelPopup.h"
#include "screens/developer/LogViewerPopup.h"
#include "screens/discover/DiscoverLayout.h"
#include "screens/importstatus/ImportStatusLayout.h"
#include "screens/instruments/InstrumentsLayout.h"
#include "screens/leaderboard/LeaderboardLayout.h"
#include "screens/menu/MenuLayout.h"
#include "screens/menu/SonglistLayout.h"
#include "screens/mysongs/TileTrackPopup.h"
#include "screens/mysongs/TileTrackRow.h"
#include "screens/popups/DeleteAcountPopup.h"
#include "screens/popups/FeedbackPopup.h"
#include "screens/popups/LoadingPopup.h"
#include "screens/popups/RatePopUp.h"
#include "screens/popups/SettingPopup.h"
#include "screens/popups/SignInPopup.h"
#include "screens/practice/PracticePopup.h"
#include "screens/result/ResultLayout.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/SongListPopup.h"
#include "session/l10n/LocalizedText.h"
#include "session/services/PlaySessionServices.h"
#include "shell/navigation/PopupTemplates.h"

namespace {

// Checks the real localization.txt in two ways: the file by itself, and the file against the texts
// the game passes or displays. ReadTable and Rows give the raw cells, without the repairs
// Localization makes, so that a flaw in the file stays visible. English and Placeholders then
// reduce a row to what is compared. The EveryWidget fixture builds the layouts and popups under a
// stub session, collects their Text components and matches each one with a key in the table or a
// mark for data.
struct Row {
  std::vector<std::string> cells;  // key, then one text per language
};

// Binary mode keeps the line ends as they are in the file, so that the search for carriage returns
// means something on every platform. A file that cannot be opened gives an empty string, which the
// first test refuses.
std::string ReadTable() {
  std::ifstream in(std::string(LANESONG_SOURCE_DIR) + "/assets/localization/localization.txt",
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Splits on line feeds and tabs only, with no trimming and no skipping. "1\tPlay\n" gives one row
// of two cells; the final line feed adds no row, but an empty line in the middle gives a row with
// one empty cell. Each row therefore has at least one cell, which English relies on.
std::vector<Row> Rows(const std::string& table) {
  std::vector<Row> rows;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    Row row;
    const std::string line = table.substr(start, end - start);
    // The loop ends only after the piece behind the last tab is stored, so a line with four tabs
    // gives five cells even when the last is empty.
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      row.cells.push_back(line.substr(from, tab == std::string::npos ? line.npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(row));
    start = end + 1;
  }
  return rows;
}

// Returns the first row's text for the key, in the form the code writes it. The matching row must
// have a second cell. An unknown key gives "<missing>", which differs from the expected text and
// shows up in the failure message.
std::string English(const std::vector<Row>& rows, const std::string& key) {
  for (const Row& row : rows)
    if (row.cells[0] == key) {
      std::string text = row.cells[1];
      // The table writes a line break as <br>, while the defaults in the code hold a line feed, so
      // the two must be brought to one form before they are compared.
      for (std::size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>"))
        text.replace(at, 4, "\n");
      return text;
    }
  return "<missing>";
}

// A multiset ignores order but not number: "{0} of {1}" matches "{1}: {0}", while a text with {0}
// twice does not match one with a single {0}. A translation may thus move its placeholders but not
// lose or repeat one.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[0-9]+\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator();
       ++it)
    found.insert(it->str());
  return found;
}

TEST(ShippedTable, EveryRowFilledSortedAndWithTheSamePlaceholders) {
  const std::string table = ReadTable();
  ASSERT_FALSE(table.empty());
  // Invalid bytes would be replaced and make the two texts differ, so equality shows that the file
  // is valid UTF-8.
  EXPECT_EQ(engine::Utf8::ReplaceInvalid(table), table);
  EXPECT_EQ(table.find('\r'), std::string::npos);
  const std::vector<Row> rows = Rows(table);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Key", "English", "Vietnamese", "Spanish", "German"}));
  // Starting below zero lets the first row have any key from 0 up.
  int previous = -1;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const Row& row = rows[r];
    // Five cells are the key and four languages. This is an ASSERT because the comparison below
    // reads the English cell, which a short row might lack.
    ASSERT_EQ(row.cells.size(), 5u) << "row " << r;
    const int key = std::stoi(row.cells[0]);
    // std::stoi accepts more than plain numbers: "007" gives 7 and "12a" gives 12. Turning the
    // number back into text exposes both.
    EXPECT_EQ(std::to_string(key), row.cells[0]);
    // The order is numeric, so 103 comes after 99, and the strict comparison also refuses a
    // repeated key.
    EXPECT_GT(key, previous) << "rows sorted by key, each key once";
    previous = key;
    for (const std::string& cell : row.cells) EXPECT_FALSE(cell.empty()) << row.cells[0];
    // Cell 1 is the English text that the others are measured against, so the comparison starts at
    // cell 2.
    for (std::size_t c = 2; c < row.cells.size(); ++c)
      EXPECT_EQ(Placeholders(row.cells[c]), Placeholders(row.cells[1]))
          << row.cells[0] << " " << row.cells[c];
  }
}

TEST(ShippedTable, EveryCharacterIsInTheFonts) {
  ASSERT_EQ(TTF_Init(), 0);
  std::vector<TTF_Font*> fonts;
  for (const char* file : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) {
    // The size does not matter here, as the fonts are only asked which characters they have.
    TTF_Font* font = TTF_OpenFont((std::string(LANESONG_SOURCE_DIR) + "/assets/fonts/" + file).c_str(), 24);
    ASSERT_TRUE(font) << file;
    fonts.push_back(font);
  }
  const std::string table = ReadTable();
  for (std::size_t at = 0; at < table.size();) {
    const std::size_t length = engine::Utf8::CharLength(table, at);
    unsigned char lead = static_cast<unsigned char>(table[at]);
    // Strips the length bits from the lead byte. For two, three and four bytes the masks are 0x1F,
    // 0x0F and 0x07; a single byte is already the code.
    std::uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    // Each following byte adds six bits. The dash E2 80 93 starts as 2, becomes 0x80 and ends as
    // 0x2013.
    for (std::size_t i = 1; i < length; ++i)
      code = (code << 6) | (static_cast<unsigned char>(table[at + i]) & 0x3F);
    // The tabs and line feeds between cells lie below 0x20 and need no glyph.
    if (code >= 0x20) {
      for (TTF_Font* font : fonts) EXPECT_TRUE(TTF_GlyphIsProvided32(font, code)) << "U+" << std::hex << code;
    }
    at += length;
  }
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (TTF_Font* font : fonts) TTF_CloseFont(font);
  TTF_Quit();
}

struct NoSession : game::PlaySessionServices {
  game::SessionGameData data;
  game::SessionGameData* Session() override { return &data; }
  bool IsFirstTime() const override { return false; }
  bool CanUseFreeRevive() const override { return false; }
  void MinusDiamond(int) override {}
  void MinusFreeRevive(int) override {}
  const game::TextAsset* TryGetEmbedData(const std::string&) override { return nullptr; }
  void FinishGame() override {}
  void GoHome() override {}
  void RestartGame() override {}
};

class EveryWidget : public ::testing::Test {
 protected:
  // The screen size, the real assets and the session are set before BuildAll runs, so the layouts
  // are built with all three in place.
  void SetUp() override {
    engine::Engine::Reset();
    engine::Screen::SetSize(540, 960);
    engine::Resources::SetRoot(std::string(LANESONG_SOURCE_DIR) + "/assets");
    game::PlaySessionServices::current = &session;
  }
  void TearDown() override {
    // The pointer leads into this fixture, so it has to be cleared before the fixture is
    // destroyed.
    game::PlaySessionServices::current = nullptr;
    engine::Engine::Reset();
    engine::Resources::SetRoot("assets");
  }
  // Every layout a player sees.
  static void BuildAll() {
    // The play scene comes first because the continue layout needs its gamePlayCtrl.
    const auto play = game::PlayScene::Build();
    game::ContinueLayout::Build(play.gamePlayCtrl);
    game::LoadingPanel::Build();
    // Gives the tiles, rows and popups a transform to hang on, since they are built under a
    // parent.
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    game::TilePrefabs::Start(&parent->transform(), {});
    game::TilePrefabs::Bonus(&parent->transform(), {});
    game::MenuLayout::Build();
    game::SonglistLayout::Build();
    game::ResultLayout::Build();
    game::CalibrationLayout::Build();
    game::DiscoverLayout::Build();
    game::InstrumentsLayout::Build();
    game::InstrumentsLayout::BuildRow(&parent->transform());
    game::LeaderboardLayout::BuildLeaderboard();
    game::LeaderboardLayout::BuildLeaderboardEachSong();
    game::LeaderboardLayout::BuildRow(&parent->transform());
    game::ItemSongLayout::Build(&parent->transform());
    game::ImportStatusLayout::Build();
    // These calls only make the popups known by name; their widgets appear when the templates are
    // run below. A new popup needs its registration here and its name in that list to be covered.
    game::SongListPopup::Register();
    game::SettingPopup::Register();
    game::RatePopUp::Register();
    game::FeedbackPopup::Register();
    game::DeleteAcountPopup::Register();
    game::LoadingPopup::Register();
    game::SignInPopup::Install();
    game::DevPanelPopup::Register();
    game::LogViewerPopup::Register();
    game::PracticePopup::Register();
    game::TileTrackPopup::Register();
    game::TileTrackRow::Build(&parent->transform(), 880.0f);  // the popup's rows come with a song's tracks
    // A name without a template is passed over without a failure, so each name has to match the
    // registered one exactly.
    for (const char* name : {"SongList", "Setting", "Rating", "Feedback", "DeleteAccount", "Loading",
                             "SignIn", "DevPanel", "LogViewer", "Practice", "TileTracks"})
      if (const auto* popup = game::PopupTemplates::Find(std::string("Popups/") + name))
        (*popup)(&parent->transform());
  }
  // The widgets that can show something: a label of markup only (as on icon buttons) shows nothing.
  static std::vector<engine::Text*> Texts() {
    static const std::regex markup("<[^>]*>");
    std::vector<engine::Text*> all;
    // Both scenes are searched, so that objects kept outside the active scene are covered too. The
    // same vector is passed for each root and gathers the widgets of them all.
    for (engine::Scene* scene :
         {&engine::SceneManager::ActiveScene(), &engine::SceneManager::PersistentScene()})
      for (engine::GameObject* root : scene->RootObjects()) root->GetComponentsInChildren(all, true);
    std::vector<engine::Text*> shown;
    for (engine::Text* text : all) {
      // An empty text is kept on purpose: it is not markup, and a widget that is empty now still
      // needs a key or a mark.
      const bool markupOnly = !text->text().empty() && std::regex_replace(text->text(), markup, "").empty();
      if (!markupOnly) shown.push_back(text);
    }
    return shown;
  }
  NoSession session;
};

TEST_F(EveryWidget, IsTranslatedWithTheTablesEnglishOrMarkedAsData) {
  const std::vector<Row> rows = Rows(ReadTable());
  BuildAll();
  const std::vector<engine::Text*> texts = Texts();
  // Guards against passing on nothing: if the layouts built no widgets, the loop below would have
  // nothing to check.
  EXPECT_GT(texts.size(), 40u);
  for (engine::Text* text : texts) {
    const auto* localized = text->gameObject()->GetComponent<game::LocalizedText>();
    const bool data = text->gameObject()->GetComponent<game::TextFromData>() != nullptr;
    // Either component is enough, but a widget with a key always has its default compared as well,
    // even if it is marked as data.
    EXPECT_TRUE(localized || data) << text->gameObject()->Path() << " \"" << text->text() << "\"";
    if (localized) {
      // A key the table lacks comes back as "<missing>" and fails here too.
      EXPECT_EQ(English(rows, localized->key), localized->defaultText) << text->gameObject()->Path();
    }
  }
}

TEST_F(EveryWidget, ReportsAWidgetWithNeitherKeyNorMark) {
  BuildAll();
  engine::GameObject* canvas = engine::GameObject::Create("Stray");
  // The text has no markup, so Texts does not filter it out.
  canvas->AddComponent<engine::Text>()->SetText("Hello");
  int unmarked = 0;
  for (engine::Text* text : Texts())
    if (!text->gameObject()->GetComponent<game::LocalizedText>() &&
        !text->gameObject()->GetComponent<game::TextFromData>())
      ++unmarked;
  // Exactly one shows both that the stray widget is noticed and that no widget from BuildAll lacks
  // a key or mark.
  EXPECT_EQ(unmarked, 1);
}

// The keys the code looks up itself, with the defaults it passes.
TEST(ShippedTable, KeysTheCodeUsesHaveItsDefaults) {
  const std::vector<Row> rows = Rows(ReadTable());
  // The defaults are written out again here, so changing one in the code means changing this list
  // and the table's English cell as well. Texts are compared byte for byte: the long dash, the
  // ellipsis and the curly quotes must be the same characters, not look-alikes. The line feed in
  // key 26 matches a <br> in the table.
  const std::pair<const char*, const char*> used[] = {
      {"17", "BEST: {0}"},
      {"19", "SONG: {0}"},
      {"24", "Ads not available now!"},
      {"25", "Login Facebook Fail!"},
      {"26", "Let's watch a short video\nto earn {0} diamonds for free!"},
      {"30", "Your piano misses you!"},
      {"31", "New day, new song!"},
      {"32", "Beat your best today!"},
      {"103", "This song cannot be played."},
      {"104", "The song could not be downloaded."},
      {"141", "LV. {0}"},
      {"146", "Challenge"},
      {"147", "Hot"},
      {"148", "Piano"},
      {"149", "Play along"},
      {"174", "NEW BEST: {0}"},
      {"621", "LOGIN TO SAVE DATA"},
      {"622", "NOTICE"},
      {"623", "Do you want to logout this account?"},
      {"624", "You not sign in yet."},
      {"625", "Login Fail. Please try again"},
      {"634", "The store page could not be opened."},
      {"704", "Importing {0} ({1} of {2})"},
      {"705", "{0} cannot be played: {1}"},
      {"707", "The tiles stay as they were: {0}"},
      {"708", "Track {0}"},
      {"709", "{0} notes · {1} · up to {2} tiles a second"},
      {"710", "{0} notes · drums make no tiles"},
      {"711", "{0} notes · too few to play"},
      {"712", "{0} notes · too fast to play"},
      {"714", "Change the tiles?"},
      {"715", "The tiles will come from “{0}”, and the song's best will be cleared."},
      {"716", "“{0}” is in My songs."},
      {"717", "“{0}” and {1} more are in My songs."},
      {"718", "{0} more files cannot be played."},
      {"733", "Bar {0}"},
      {"734", "Bars {0}–{1}"},
      {"739", "Reading the song…"},
      {"740", "The song's bars could not be read: the whole song will be practised."},
      {"741", "Tap or drag over the bars to choose a section."},
      {"814", "There is no player record yet."},
      {"815", "{0} diamonds now."},
      {"816", "{0} songs unlocked."},
      {"817", "The first game's tutorial shows again."},
      {"818", "Enter a catalogue address first."},
      {"819", "The catalogue was not changed: {0}"},
      {"820", "Reading the catalogue…"},
      {"821", "Catalogue reloaded: {0} songs."},
      {"822", "There is no scene named {0}."},
      {"823", "Copied: {0}"},
      {"824", "The clipboard did not take the text."},
      {"834", "{0} lines copied."},
      {"835", "{0} of {1} lines"},
  };
  // Only the English column is compared; the placeholders of the other languages are covered by
  // the test of the rows.
  for (const auto& [key, text] : used) EXPECT_EQ(English(rows, key), text) << key;
}

}  // namespace
