// Opener global API (placeholder).
