/*
 * Answers requests for a folder of small HTML pages from a fixed table of file names and titles.
 * PageFor finds the name by exact match and builds the whole reply; ServePage only copies that
 * reply into the HTTP response.
 */
#include "sim/SimPages.h"

#include <httplib.h>

#include <array>

namespace Quillborne::Sim {

namespace {

constexpr std::string_view Folder = "/Tovu/";

constexpr std::array<SimPage, 9> Pages{{
    {"rank.html", "排行榜"},
    {"yinsi.html", "隐私政策"},
    {"jiesuan.html", "结算协议"},
    {"kefu.html", "客服中心"},
    {"yonghu.html", "用户协议"},
    {"yunzhanghu.html", "经济合作伙伴协议"},
    {"zhuxiao.html", "注销账号"},
    {"record.html", "提现记录"},
    {"download.html", "下载"},
}};

}  // namespace

std::span<const SimPage> SimPages() { return Pages; }

PageReply PageFor(std::string_view path)
{
    // The reply starts as a 404, so only a table match changes the status. "/Tovu/" alone leaves
    // an empty name, which matches no entry, and a path shorter than the folder simply compares
    // unequal.
    PageReply reply;
    if (path.substr(0, Folder.size()) == Folder) {
        const std::string_view file = path.substr(Folder.size());
        for (const SimPage& page : Pages) {
            if (page.file != file) continue;
            reply.status = 200;
            reply.contentType = "text/html; charset=utf-8";
            const std::string title(page.title);
            reply.body = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                         "</title></head>\n<body><h1>" + title + "</h1></body></html>\n";
            return reply;
        }
    }
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = "not found\n";
    return reply;
}

void ServePage(const httplib::Request& req, httplib::Response& res)
{
    const PageReply reply = PageFor(req.path);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
}

}  // namespace Quillborne::Sim
