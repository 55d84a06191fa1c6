#pragma once

// A drawing surface that only counts what it is given, for measuring the cost of computing curves apart from
// painting them.

#include "platform/core/DeviceContext.h"

#include <cstdint>

namespace testsupport {

class CountingDC : public CDC {
public:
    std::int64_t Vertices() const { return m_vertices; }
    // A checksum of the vertices, so that the work cannot be optimised away.
    std::int64_t Checksum() const { return m_checksum; }

protected:
    void DrawMoveTo(CPoint to) override { Count(to); }
    void DrawLineTo(CPoint, CPoint to) override { Count(to); }
    void DrawPolyline(const CPoint* points, int count) override {
        for (int i = 0; i < count; ++i)
            Count(points[i]);
    }
    void DrawPolygon(const CPoint* points, int count) override { DrawPolyline(points, count); }
    void DrawFilledRect(const CRect&, COLORREF) override {}
    void DrawInvertedRect(const CRect&) override {}
    void DrawTextAt(CPoint, std::string_view, const TextStyle&) override {}
    CSize MeasureText(std::string_view, const CFont&) override { return {}; }
    int DrawTextInRect(const CRect&, std::string_view, UINT, const TextStyle&) override { return 0; }
    void DrawImage(const CRect&, const IconImage&) override {}

private:
    void Count(CPoint p) {
        ++m_vertices;
        m_checksum += p.x * 31 + p.y;
    }
    std::int64_t m_vertices = 0;
    std::int64_t m_checksum = 0;
};

} // namespace testsupport
