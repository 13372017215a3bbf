// The placement of a scene object: local position, rotation and scale. Every scene object
// owns one; its parent and children are those of the object, so the two trees never differ.
#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace Engine {

class SceneObject;

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return *m_object; }
    // The transform lives exactly as long as its object, so a handle to it watches the
    // object's slot.
    std::uint32_t TrackingIndex() const;
    std::uint32_t TrackingGeneration() const;

    const Vector3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position) { m_localPosition = position; }
    const Quaternion& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation) { m_localRotation = rotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale) { m_localScale = scale; }

    // World space, through the parent chain. The lossy scale is the product of the local
    // scales, exact while no rotated parent scales unevenly.
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }

    // Null for a top-level object.
    Transform* parent() const;
    int childCount() const;
    // Null outside [0, childCount()).
    Transform* GetChild(int index) const;

private:
    friend class SceneObject;
    explicit Transform(SceneObject& object) : m_object(&object) {}

    SceneObject* m_object;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale{1, 1, 1};
};

}  // namespace Engine
