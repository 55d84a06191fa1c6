#pragma once

// The maker's web address that the about box shows and opens.
inline constexpr const char* kProgramWebAddress = "https://example.org/";
