#pragma once

#include "server/OnlineService.h"

#include <string>

namespace Tovu
{

// The gallery's pages, drawn on the server with no script: "/" and "/gallery" the newest zoos
// (GALLERY_PAGE a page, "?page=n"), each with its player's name, newest picture and statistics;
// "/gallery/zoo/<id>" one zoo with its pets (by name where the zoo names them) and pictures;
// "/gallery/picture/<id>.png" a picture. Every text from a player is escaped.
constexpr int GALLERY_PAGE = 8;

WebReply AnswerGalleryPage(OnlineStore* store, const std::string& path, const std::string& query);

} // namespace Tovu
