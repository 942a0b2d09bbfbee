#pragma once

namespace kestrove {

// The interface languages, numbered as the settings store keeps them and as the string table
// has its columns.
enum Language : int { kEnglish = 0, kGreek = 1 };

}  // namespace kestrove
