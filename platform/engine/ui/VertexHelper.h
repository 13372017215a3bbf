// The geometry of one graphic while it is rebuilt: vertices and the triangles over them. A
// quad is four vertices (top left, top right, bottom right, bottom left) and two triangles;
// the triangle stream lists the three vertices of every triangle in turn, six per quad.
#pragma once

#include "platform/engine/Math.h"

#include <cstddef>
#include <vector>

namespace Engine {

struct UIVertex {
    Vector3 position;
    Color color{1, 1, 1, 1};
    Vector2 uv0;
    bool operator==(const UIVertex&) const = default;
};

class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }
    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

    void Clear();
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    // Misuse (out_of_range) when an index names no vertex.
    void AddTriangle(int a, int b, int c);
    // Corners in the order top left, top right, bottom right, bottom left.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // Every three vertices make a triangle of their own.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The vertices of every triangle in turn.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    // Misuse (out_of_range) when `index` names no vertex.
    void PopulateUIVertex(UIVertex& vertex, int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);

private:
    std::size_t Checked(int index) const;

    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace Engine
