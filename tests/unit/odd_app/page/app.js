window.fromFile = 1;
