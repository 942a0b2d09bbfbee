#pragma once

class QWidget;

namespace kestrove {

class Platform;

// Help > About: shows the about box, owned by `owner`, with this build's version, its text in
// `language`.
void ShowAboutBox(Platform& platform, QWidget* owner, int language = 0);

}  // namespace kestrove
