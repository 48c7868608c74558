/*
 * Turns an outline of any winding into convex pieces for the simulation. setPoints stores the
 * corners and marks the collider dirty; buildShapes later copies them, makes the copy
 * counter-clockwise and hands each piece from convexPieces to the sink. The winding must be
 * settled first, because the helpers read the sign of a cross product as a left or right turn.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

constexpr std::size_t kMaxPieceVertices = 8;  // the simulation's limit per convex piece

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Corners on a straight edge give 0 and still count as convex.
bool isConvex(const std::vector<Vec2>& p) {  // counter-clockwise input
    for (std::size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

// Points exactly on an edge count as inside, so a corner touching a candidate ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Splits a simple counter-clockwise polygon into convex pieces the simulation accepts: a convex
// outline into fans of at most 8 corners, a concave one into triangles by ear clipping.
std::vector<std::vector<Vec2>> convexPieces(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> pieces;
    if (isConvex(p)) {
        if (p.size() <= kMaxPieceVertices) return {p};
        // Neighbouring fans share p[0] and one more corner, so no gap opens between them. With 10
        // corners the pieces are 0 to 7, then 0, 7, 8, 9.
        for (std::size_t start = 1; start + 1 < p.size(); start += kMaxPieceVertices - 2) {
            std::vector<Vec2> piece{p[0]};
            for (std::size_t i = start; i < p.size() && piece.size() < kMaxPieceVertices; ++i)
                piece.push_back(p[i]);
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }
    std::vector<std::size_t> idx(p.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const Vec2 a = p[idx[(i + idx.size() - 1) % idx.size()]];
            const Vec2 b = p[idx[i]];
            const Vec2 c = p[idx[(i + 1) % idx.size()]];
            if (cross(a, b, c) <= 0) continue;  // reflex corner, not an ear
            bool empty = true;
            for (std::size_t j : idx) {
                const Vec2 q = p[j];
                if (q == a || q == b || q == c) continue;
                if (insideTriangle(q, a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The scan restarts after each cut, since erasing shifts the positions and gives two
            // corners new neighbours.
            break;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was found
    }
    if (idx.size() == 3) pieces.push_back({p[idx[0]], p[idx[1]], p[idx[2]]});
    return pieces;
}

}  // namespace

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    if (points_.size() < 3)
        Console::error("PHYSICS: PolygonCollider2D needs at least 3 points",
                       isDestroyed() ? nullptr : &object());
    markDirty();
}

void PolygonCollider2D::buildShapes(detail::ShapeSink& sink) const {
    if (points_.size() < 3) return;
    std::vector<Vec2> p = points_;
    // A unit square listed clockwise has area -1 and is reversed.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    for (const auto& piece : convexPieces(std::move(p))) sink.polygon(piece);
}

}  // namespace engine
