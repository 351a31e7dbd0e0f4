// Global API bundle (placeholder).
