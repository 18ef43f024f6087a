#pragma once

#include <string>

namespace frock {

// This game's application id: the reverse-DNS name its desktop entry and its
// AppStream metainfo are named after and that software centres know it by.
const char* appId();

// The software centre's page of an application (GNOME Software and KDE
// Discover both open appstream: links).
std::string softwareCentreLink(const std::string& id);

}  // namespace frock
