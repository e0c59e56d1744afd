#pragma once

namespace quorvel {

// A point in points. Which way y grows depends on the space the caller works in.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle in points: origin and size, as the screen list and the window server
// give them. The edges are read with minX/maxX/minY/maxY so the same type serves both the
// y-up screen space and the y-down window-server space.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    double minX() const { return x; }
    double maxX() const { return x + width; }
    double midX() const { return x + width / 2; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    double midY() const { return y + height / 2; }

    // Shrinks by dx on the left and right and by dy at the top and bottom (negative grows).
    Rect insetBy(double dx, double dy) const {
        return {x + dx, y + dy, width - 2 * dx, height - 2 * dy};
    }
    // Whether `other` lies wholly inside, edges included. A rectangle of negative size (an inset
    // that went too far) holds nothing and lies in nothing.
    bool contains(const Rect& other) const {
        if (width < 0 || height < 0 || other.width < 0 || other.height < 0) return false;
        return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
               other.maxY() <= maxY();
    }
};

}  // namespace quorvel
