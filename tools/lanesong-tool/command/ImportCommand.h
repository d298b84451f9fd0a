#pragma once
// The import command lives in a program of its own beside lanesong-tool (tools/lanesong-tool/import);
// both programs list it the same way.
namespace tool {

inline constexpr const char* kImportProgram = "lanesong-tool-import";
inline constexpr const char* kImportUsage = "import FILE|FOLDER... [--track N] [--data-dir DIR]";
inline constexpr const char* kImportSummary = "import MIDI files as the player's own songs (\"My songs\")";

}  // namespace tool
