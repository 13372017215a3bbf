// The XML form of SerializeHelper: the value the JSON mapping gives an object, in the W3C "XML
// representation of JSON" (XPath 3.1, fn:json-to-xml), so it reads back through the same field
// lists without a schema of its own:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <map xmlns="http://www.w3.org/2005/xpath-functions">
//     <number key="level">3</number>
//     <string key="name">Ann</string>
//     <array key="items">
//       <number>1</number>
//     </array>
//     <boolean key="on">true</boolean>
//     <null key="pet"/>
//   </map>
//
// A text holding a control character (which XML 1.0 cannot carry) is written with JSON escapes
// and escaped="true" (escaped-key="true" for keys), as that representation provides. Numbers
// use the JSON writer's texts, so ints and floats stay apart.
//
// The reader takes this form only: no DOCTYPE (and so no entity expansion), unprefixed element
// names, the five predefined entities and character references; unknown attributes are ignored.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Quillborne::Framework {

class XmlObjectFormat {
public:
    XmlObjectFormat() = delete;

    static constexpr std::string_view Namespace = "http://www.w3.org/2005/xpath-functions";
    static constexpr int MaxDepth = 512;

    static std::string ToXml(const nlohmann::ordered_json& value);
    // A text that is not this form throws QuillborneFrameworkException.
    static nlohmann::ordered_json FromXml(std::string_view text);
};

}  // namespace Quillborne::Framework
