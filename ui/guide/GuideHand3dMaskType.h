// Which hand hint the 3D mask window asks for once its circle has shrunk.
#pragma once

namespace Quillborne::Framework {

enum class GuideHand3dMaskType : int {
    NoHand = 0,
    Point2TopRight = 1,
    Point2TopLeft = 2,
};

}  // namespace Quillborne::Framework
