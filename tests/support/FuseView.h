#pragma once

// A second view of a folder through FUSE (bindfs), as a FUSE mount or a
// network share shows a folder: the same files under another device, and a
// file system that refuses the one-step exchange and unnamed files.
// Unmounted with the object. Where bindfs or FUSE is missing (or mounting is
// not allowed), no view is made: a test then uses its stand-in.

#include <QString>

namespace testsupport {

class FuseView {
public:
    // Mounts `folder` at `view` (an empty folder).
    FuseView(const QString& folder, const QString& view);
    ~FuseView();
    FuseView(const FuseView&) = delete;
    FuseView& operator=(const FuseView&) = delete;

    // True once the view shows the folder under another device.
    bool mounted() const { return mounted_; }
    // Why a test that needs the view is skipped where none could be made.
    static constexpr const char* kNotMounted =
        "no FUSE view of a folder can be mounted here (bindfs, /dev/fuse and the right to mount "
        "are needed): the data folder through another mount is not tried";

private:
    QString view_;
    bool mounted_ = false;
};

} // namespace testsupport
