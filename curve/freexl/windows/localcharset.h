/* freexl includes it on Windows but never calls locale_charset(): every text
   it converts names its own encoding. */
