// Page-side bridge (placeholder).
