/*
 * Returns a row's text by reference, without a copy, with one file-wide string backing the
 * reference when Value is absent.
 */
#include "app/table/AudioConstTableConfig.h"

namespace Quillborne::App {

namespace {
const std::string kEmpty;
}

const std::string& AudioConstTableConfig::StringVal() const { return Value ? *Value : kEmpty; }

}  // namespace Quillborne::App
