/*
 * Reads one window over an X connection opened for the call: its geometry gives size and depth,
 * and these decide whether and how the pixels are fetched. The replies are freed and the
 * connection closed whatever the outcome.
 */
#include "tests/support/WindowPicture.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace quorvel::test::WindowPicture {

QImage grab(std::uint32_t id) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    QImage picture;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (geometry && (geometry->depth == 24 || geometry->depth == 32)) {
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr);
        // Only 4 bytes a pixel without row padding is accepted, so 100 by 50 needs exactly 20000;
        // a failed request counts as 0.
        const int bytes = image ? xcb_get_image_data_length(image) : 0;
        if (bytes == geometry->width * geometry->height * 4) {
            const QImage::Format format =
                geometry->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
            // The inner QImage only borrows the reply's memory, so copy() must come before the
            // free below.
            picture =
                QImage(xcb_get_image_data(image), geometry->width, geometry->height, format).copy();
        }
        std::free(image);
    }
    std::free(geometry);
    xcb_disconnect(connection);
    return picture;
}

}  // namespace quorvel::test::WindowPicture
