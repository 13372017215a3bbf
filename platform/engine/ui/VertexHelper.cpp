// Building and reading a graphic's geometry.
#include "platform/engine/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace Engine {

// Vertices and indices go together, since indices left behind would name vertices that are gone.
void VertexHelper::Clear()
{
    m_vertices.clear();
    m_indices.clear();
}

std::size_t VertexHelper::Checked(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_vertices.size())
        throw std::out_of_range("vertex index " + std::to_string(index) + " outside the " +
                                std::to_string(m_vertices.size()) + " vertices");
    return static_cast<std::size_t>(index);
}

// All three indices are checked before any is stored, so a failed call leaves the triangle list
// unchanged.
void VertexHelper::AddTriangle(int a, int b, int c)
{
    (void)Checked(a);
    (void)Checked(b);
    (void)Checked(c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4])
{
    // Read before the corners are added. On a helper with four vertices the new indices are 4, 5,
    // 6 and 6, 7, 4.
    const int first = currentVertCount();
    for (const UIVertex& corner : quad) m_vertices.push_back(corner);
    m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream)
{
    // One or two vertices left over at the end are ignored: a stream of 8 adds 6.
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        m_indices.push_back(currentVertCount());
        m_vertices.push_back(stream[i]);
    }
}

// Shared corners are written out once per use, and vertices without a triangle are left out. The
// indices need no check here, because AddTriangle tests them and the other methods compute them
// from the vertex count.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const
{
    stream.clear();
    stream.reserve(m_indices.size());
    for (const int index : m_indices) stream.push_back(m_vertices[static_cast<std::size_t>(index)]);
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const { vertex = m_vertices[Checked(index)]; }

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) { m_vertices[Checked(index)] = vertex; }

}  // namespace Engine
