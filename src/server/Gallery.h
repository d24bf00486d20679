#pragma once

#include "server/OnlineService.h"

#include <string>

namespace Tovu
{

// The gallery's pages, drawn on the server with no script: "/" and "/gallery" the newest zoos
// (GALLERY_PAGE a page), each with its player's name, its newest picture's thumbnail, the
// upload's date and the zoo's pets by kind; "?before=<upload time>-<zoo id>&page=<n>" the zoos
// older than that one, so that a page keeps its zoos as new ones arrive, numbered n (counted when
// the link gives no number), with links to the numbered pages near it; "/gallery/zoo/<id>" one zoo with its pets (by name where the zoo names them), its
// keeper's statistics and pictures, and the way back to the page it was opened from ("?from=");
// "/gallery/picture/<id>.png" a picture and "/gallery/thumb/<id>.png" its thumbnail. Every text
// from a player is escaped; a page that is not there is an HTML page leading back. lists keeps
// the first page.
constexpr int GALLERY_PAGE = 8;

WebReply AnswerGalleryPage(OnlineStore* store, ListCacheView* lists, ZooPetReadings* readings, const std::string& path,
                           const std::string& query);

} // namespace Tovu
