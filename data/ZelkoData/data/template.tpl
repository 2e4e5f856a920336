<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<meta charset="windows-1252">
<title>[TITLE]</title>
<style type="text/css">
  html, body { margin: 0; padding: 0; background: #FFFFFF; }
  body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; color: #215DC6; }
  .band { height: 6px; background: linear-gradient(to right, #215DC6, #7190E0 60%, #D6DFF7); }
  .card { margin: 36px auto 16px; max-width: 420px; padding: 24px 28px 18px;
          background: #D6DFF7; border: 1px solid #7190E0; border-radius: 14px; text-align: center; }
  .card img { margin-bottom: 8px; }
  h1 { margin: 0 0 6px; font-size: 19px; font-weight: bold; color: #215DC6; }
  .text { margin: 8px 0 0; font-size: 14px; line-height: 1.45; color: #2B3F66; }
  .bottom { margin: 0 16px; font-size: 12px; color: #7190E0; text-align: center; }
  .text:empty, .bottom:empty { display: none; }
</style>
</head>
<body>
<div class="band"></div>
<div class="card">
<img src="[DATADIR]empty.png" width="128" height="96" alt="">
<h1>[TITLE]</h1>
<p class="text">[TEXT]</p>
</div>
<p class="bottom">[BOTTOMTEXT]</p>
</body>
</html>
