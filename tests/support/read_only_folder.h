// A folder that takes no write once sealed, as a read-only mount does. File modes do not stop root, so
// as root it is a small tmpfs remounted read-only; otherwise the modes of the folder and its files.
// seal() is false where neither can be had (root without the right to mount): the test skips.
#pragma once

#include "temp_folder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ReadOnlyFolder {
public:
    ReadOnlyFolder() : m_path(m_root.file("data")) {
        std::filesystem::create_directory(m_path);
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=4m,mode=0700") == 0;
    }
    ~ReadOnlyFolder() {
        if (m_mounted) {
            ::umount2(m_path.c_str(), MNT_DETACH);
            return;
        }
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Whatever the test put in the folder stays as it is; true when nothing can be written there now.
    bool seal() {
        if (m_mounted) {
            ::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(m_path, ec))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_read, ec);
            std::filesystem::permissions(
                m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec, ec);
        }
        const std::string probe = file(".probe");
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    TempFolder m_root;
    std::string m_path;
    bool m_mounted = false;
};
