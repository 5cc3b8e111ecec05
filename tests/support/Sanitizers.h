// Whether this build runs under AddressSanitizer, in the words of either compiler.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HG_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HG_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef HG_ADDRESS_SANITIZER
#define HG_ADDRESS_SANITIZER 0
#endif
