// The base of the adapter configurations in SDKConfig: which platforms the adapter runs on,
// and the class that the analytics module makes for it.
#pragma once

#include <string>

namespace Quillborne::Framework {

class SDKConfigAdapter {
public:
    virtual ~SDKConfigAdapter() = default;

    bool isAndroidEnable = true;
    bool isIOSEnable = true;

    // The registered full name of the adapter class; empty in the base.
    virtual std::string AdapterFullName() const { return {}; }
    // A second name to make the adapter from when the first gives none; empty in the base.
    virtual std::string AdapterName() const { return {}; }
};

}  // namespace Quillborne::Framework
