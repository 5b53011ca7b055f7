// The About box and the maker's web pages.
#pragma once

#include <QUrl>

namespace ovshell {

// The pages by their tags: 1 the home page, 2 the update page.
enum MakerPage { kHomePage = 1, kUpdatePage = 2 };
QUrl makerPageUrl(MakerPage page);
// In the default browser; false when no browser took it.
bool openMakerPage(MakerPage page);

// The product, its version and a question whether to visit the home page ("No" is the
// default); true when it was closed with Yes.
bool showAboutBox();
// "&About": the box, then the home page when it was closed with Yes.
void aboutCommand();

}  // namespace ovshell
