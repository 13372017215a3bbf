/*
 * Keeps one text in process memory behind a mutex; reads return a copy that later writes cannot
 * change.
 */
#include "platform/device/Clipboard.h"

#include <mutex>

namespace Engine {

namespace {

std::mutex s_lock;
std::string s_text;

}  // namespace

void Clipboard::SetText(std::string_view text)
{
    std::lock_guard lock(s_lock);
    s_text.assign(text);
}

std::string Clipboard::GetText()
{
    std::lock_guard lock(s_lock);
    return s_text;
}

}  // namespace Engine
