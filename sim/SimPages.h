// The web pages the game opens in its web view, as the simulator serves them under "/Tovu/":
// the eight pages of the game (ranking, legal texts, customer service, account cancellation,
// withdrawal records) and another product's download page, each a small HTML page with a
// <title>; any other name under "/Tovu/" is a 404.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace Quillborne::Sim {

struct SimPage {
    std::string_view file;   // "rank.html"
    std::string_view title;  // the page's <title>
};

// The pages served, in a fixed order.
std::span<const SimPage> SimPages();

struct PageReply {
    int status = 404;
    std::string contentType;
    std::string body;
};
// The reply to a request path ("/Tovu/rank.html"; a query is not part of the path).
PageReply PageFor(std::string_view path);

// The route handler: PageFor(req.path) into the response.
void ServePage(const httplib::Request& req, httplib::Response& res);

}  // namespace Quillborne::Sim
