// Whole-text files for the editing tools: read with the encoding their byte-order mark
// names, written as UTF-8 atomically.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::Framework {

class FileUtils {
public:
    FileUtils() = delete;

    // The whole text as UTF-8. A byte-order mark selects UTF-8, UTF-16 (LE, BE) or UTF-32
    // (LE, BE) and is dropped; without one the bytes are UTF-8. Invalid sequences become
    // U+FFFD. The empty text when the file does not exist; a file that exists but cannot be
    // read throws QuillborneFrameworkException carrying the file-system error.
    static std::string LoadTextFileByPath(std::string_view path);

    // Writes `_data` (UTF-8, no byte-order mark) to `path`, making its folder when missing.
    // The text goes to a temporary file beside it, is flushed to disk and then renamed over
    // the old file, which keeps its permissions: a reader never sees a half-written file and
    // a failed write leaves the old one intact. False (logged) for an empty path or any
    // failure.
    static bool CreateTextFile(std::string_view path, std::string_view _data);
};

}  // namespace Quillborne::Framework
